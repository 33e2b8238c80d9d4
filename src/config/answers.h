#pragma once
// The answers to CONFIG's questions, read from standard input as words separated by white space,
// so that answers may be typed ahead on one line or come from a file.

#include <cstdio>
#include <optional>
#include <string_view>

namespace vexa::config {

/// Asks CONFIG's questions and reads their answers from one input stream.
class AnswerReader {
 public:
  /// Reads from in; questions go to standard output.
  explicit AnswerReader(std::FILE* in) : in_(in) {}

  /// Asks until a word starting with Y, y, N or n comes; returns true for yes. Throws InputEnded.
  bool ask_yes_no(std::string_view question);

  /// Asks until a number from 1 to highest comes and returns it. Throws InputEnded.
  int ask_choice(std::string_view question, int highest);

 private:
  /// The first character of the next word; throws InputEnded when there is none.
  int first_of_next_word();
  /// Consumes the rest of a word of which c is the next character.
  void drop_word_from(int c);
  /// The decimal integer at the start of the next word, leaving what follows its digits; nothing
  /// when the word does not start with one (the word is dropped) or it does not fit an int.
  std::optional<int> read_number();

  std::FILE* in_;
};

}  // namespace vexa::config
