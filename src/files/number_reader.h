#pragma once
// Numbers in text files: white-space separated items, each one decimal number, read one by one
// from an open file in constant memory. The same reader serves RESTORE and FILE.

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace vexa {

/// Longest item taken as a number; a longer one is not a number.
inline constexpr int kMaxNumberLength = 80;

/// Converts an item that is wholly one number: optional sign, digits with an optional decimal
/// point, optional exponent (E or e, optional sign, digits), or INF, INFINITY or NAN in any case
/// with an optional sign. The value is the correctly rounded double (what strtod gives, overflow
/// to a signed infinity, underflow to a signed zero or subnormal). Returns false, value
/// untouched, for anything else.
bool parse_number(std::string_view item, double& value);

/// Reads the numbers of an open file one item at a time, a block of the file at once.
class NumberReader {
 public:
  /// Reads from file, which stays owned by the caller; the reader reads ahead of the numbers it
  /// has given, so the file's position afterwards is past them.
  explicit NumberReader(std::FILE* file);

  /// The next number into value; false, value untouched, once the data has ended: at the end of
  /// the file, a read error, the DOS end-of-file character (26) or the first item that is not a
  /// number. The data never starts again.
  bool next(double& value);

 private:
  /// Moves the unread bytes to the block's start and reads more after them; false when the data
  /// has no more bytes.
  bool refill();

  /// Skips the white space before the next item and makes sure the block holds all of it, or
  /// all the data there is; false at the end of the data.
  bool skip_space();

  std::FILE* file_;
  std::unique_ptr<char[]> block_;
  std::size_t at_ = 0;        ///< the next unread byte of the block
  std::size_t filled_ = 0;    ///< the block's bytes that hold data
  bool input_ended_ = false;  ///< no more bytes come from the file
  bool ended_ = false;        ///< no more numbers come from the reader
};

}  // namespace vexa
