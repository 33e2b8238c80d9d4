#include "files/number_reader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace vexa {
namespace {

/// The DOS end-of-file character: nothing after it is data.
constexpr char kDosEndOfFile = 26;

/// Bytes read from the file at once: a partial item is moved to the block's start before the
/// next read, so the block must be far longer than an item.
constexpr std::size_t kBlockSize = 64 * 1024;
static_assert(kBlockSize > 2 * (kMaxNumberLength + 1));

/// The white space between items, as a table by byte: the reader looks at every byte of the file.
/// A carriage return is white space, so CR LF line ends read as LF.
constexpr std::array<bool, 256> kSpaceBytes = [] {
  std::array<bool, 256> table{};
  for (unsigned char byte : {' ', '\t', '\n', '\v', '\f', '\r'}) table[byte] = true;
  return table;
}();

bool is_space(char byte) {
  return kSpaceBytes[static_cast<unsigned char>(byte)];
}

/// One byte more than the longest number, so that a longer item is seen to be too long.
constexpr std::size_t kLongestItem = kMaxNumberLength + 1;

/// strtod on a terminated copy of item; false when item is longer than the longest number or
/// strtod does not read all of it (the program runs with LC_NUMERIC "C", so the point is '.').
bool convert_with_strtod(std::string_view item, double& value) {
  if (item.size() > static_cast<std::size_t>(kMaxNumberLength)) return false;
  char text[kLongestItem];
  std::memcpy(text, item.data(), item.size());
  text[item.size()] = '\0';
  char* end = nullptr;
  const double converted = std::strtod(text, &end);
  if (end != text + item.size()) return false;
  value = converted;
  return true;
}

#if defined(__cpp_lib_to_chars)
/// The library's from_chars reads the number in place, correctly rounded as strtod is, and finds
/// its end as it goes (inlined: the reader calls this for every item). It reads what strtod reads
/// in the "C" locale except a leading '+' (taken off here, and then no second sign) and
/// hexadecimal, and it also takes NAN with a payload, which ends in ')' and is refused here; so its
/// forms are this reader's. It leaves out-of-range values to the caller: those few (overflow to
/// infinity, underflow to zero) are strtod's.
[[gnu::always_inline]] inline const char* read_number(const char* first, const char* limit,
                                                      double& value) {
  const char* body = first;
  if (body < limit && *body == '+') {
    ++body;
    if (body < limit && (*body == '-' || *body == '+')) return nullptr;
  }
  double converted = 0.0;
  const std::from_chars_result result = std::from_chars(body, limit, converted);
  if (result.ec == std::errc::invalid_argument || result.ptr[-1] == ')') return nullptr;
  if (result.ec == std::errc::result_out_of_range) {
    const std::string_view item(first, static_cast<std::size_t>(result.ptr - first));
    return convert_with_strtod(item, value) ? result.ptr : nullptr;
  }
  value = converted;
  return result.ptr;
}
#else
/// A library without from_chars for double (the browser edition's): the item runs to the next
/// white space, strtod converts it, and the forms strtod reads beyond this reader's are refused:
/// hexadecimal and NAN with a payload.
[[gnu::always_inline]] inline const char* read_number(const char* first, const char* limit,
                                                      double& value) {
  const char* end = first;
  while (end < limit && !is_space(*end)) ++end;
  const std::string_view item(first, static_cast<std::size_t>(end - first));
  if (item.empty() || item.find_first_of("xX(") != std::string_view::npos) return nullptr;
  return convert_with_strtod(item, value) ? end : nullptr;
}
#endif

/// Whether a number read from first ends the item there: the item is no longer than the longest
/// number and the byte after it, if the data goes on, is white space.
bool ends_item(const char* first, const char* end, const char* data_end) {
  return end != nullptr && end - first <= kMaxNumberLength && (end == data_end || is_space(*end));
}

}  // namespace

bool parse_number(std::string_view item, double& value) {
  const char* first = item.data();
  const char* data_end = first + item.size();
  double number = 0.0;
  const char* end = read_number(first, std::min(data_end, first + kLongestItem), number);
  if (!ends_item(first, end, data_end) || end != data_end) return false;
  value = number;
  return true;
}

NumberReader::NumberReader(std::FILE* file) : file_(file), block_(new char[kBlockSize]) {}

bool NumberReader::refill() {
  std::memmove(block_.get(), block_.get() + at_, filled_ - at_);
  filled_ -= at_;
  at_ = 0;
  if (input_ended_) return false;
  char* fresh = block_.get() + filled_;
  const std::size_t wanted = kBlockSize - filled_;
  std::size_t got = std::fread(fresh, 1, wanted, file_);
  // A short read is the end of the file or a read error: either ends the data.
  if (got < wanted) input_ended_ = true;
  if (const void* stop = std::memchr(fresh, kDosEndOfFile, got)) {
    got = static_cast<std::size_t>(static_cast<const char*>(stop) - fresh);
    input_ended_ = true;
  }
  filled_ += got;
  return got > 0;
}

bool NumberReader::skip_space() {
  for (;;) {
    while (at_ < filled_ && is_space(block_[at_])) ++at_;
    if (at_ < filled_) break;
    if (!refill()) return false;
  }
  // A whole item, or the end of the data, in the block, so that the number is read in place.
  if (filled_ - at_ < kLongestItem) refill();
  return true;
}

bool NumberReader::next(double& value) {
  if (ended_) return false;
  double number = 0.0;
  if (skip_space()) {
    const char* first = block_.get() + at_;
    const char* data_end = block_.get() + filled_;
    const char* end = read_number(first, std::min(data_end, first + kLongestItem), number);
    if (ends_item(first, end, data_end)) {
      at_ += static_cast<std::size_t>(end - first);
      value = number;
      return true;
    }
  }
  ended_ = true;
  return false;
}

}  // namespace vexa
