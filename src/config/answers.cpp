#include "config/answers.h"

#include <climits>

#include "config/config_error.h"
#include "config/console.h"

namespace vexa::config {
namespace {

// The C locale's white space, as formatted input skips it.
bool is_blank(int c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool is_digit(int c) {
  return c >= '0' && c <= '9';
}

void ask(std::string_view question) {
  print(question);
  flush_console();
}

}  // namespace

bool AnswerReader::ask_yes_no(std::string_view question) {
  for (;;) {
    ask(question);
    int first = first_of_next_word();
    drop_word_from(std::getc(in_));  // only the first character of the word counts
    if (first == 'Y' || first == 'y') return true;
    if (first == 'N' || first == 'n') return false;
  }
}

int AnswerReader::ask_choice(std::string_view question, int highest) {
  for (;;) {
    ask(question);
    std::optional<int> answer = read_number();
    if (answer && *answer >= 1 && *answer <= highest) return *answer;
  }
}

int AnswerReader::first_of_next_word() {
  int c = std::getc(in_);
  while (is_blank(c)) c = std::getc(in_);
  // A read error is the end of the answers as much as the end of the file is.
  if (c == EOF) throw InputEnded{};
  return c;
}

void AnswerReader::drop_word_from(int c) {
  while (c != EOF && !is_blank(c)) c = std::getc(in_);
}

std::optional<int> AnswerReader::read_number() {
  int c = first_of_next_word();
  bool negative = c == '-';
  if (c == '+' || c == '-') c = std::getc(in_);
  if (!is_digit(c)) {
    drop_word_from(c);
    return std::nullopt;
  }
  // The magnitude stops growing once it is past every int, so the digits of a huge number are
  // all consumed without overflow.
  constexpr long long kPastInt = static_cast<long long>(INT_MAX) + 2;
  long long magnitude = 0;
  for (; is_digit(c); c = std::getc(in_)) {
    if (magnitude < kPastInt) magnitude = magnitude * 10 + (c - '0');
  }
  if (c != EOF) std::ungetc(c, in_);
  long long value = negative ? -magnitude : magnitude;
  if (value < INT_MIN || value > INT_MAX) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace vexa::config
