#pragma once
// Numbers in text files: white-space separated items, each one decimal number, read one by one
// from an open file in constant memory. The same reader serves RESTORE and FILE.

#include <cstdio>
#include <string_view>

namespace vexa {

/// Longest item taken as a number; a longer one is not a number.
inline constexpr int kMaxNumberLength = 80;

/// Converts an item that is wholly one number: optional sign, digits with an optional decimal
/// point, optional exponent (E or e, optional sign, digits), or INF, INFINITY or NAN in any case
/// with an optional sign. Returns false, value untouched, for anything else.
bool parse_number(std::string_view item, double& value);

/// Reads the numbers of an open file one item at a time.
class NumberReader {
 public:
  /// Reads from file, which stays owned by the caller.
  explicit NumberReader(std::FILE* file) : file_(file) {}

  /// The next number into value; false, value untouched, once the data has ended: at the end of
  /// the file, a read error, the DOS end-of-file character (26) or the first item that is not a
  /// number. The data never starts again.
  bool next(double& value);

 private:
  /// The next byte, or EOF; the DOS end-of-file character reads as EOF.
  int next_byte();

  std::FILE* file_;
  bool ended_ = false;
};

}  // namespace vexa
