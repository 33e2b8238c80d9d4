// The numbers of a data file, as RESTORE and FILE read them: any bytes at all. The reader must
// give exactly the numbers that strtod makes of the file's items, bit for bit, and stop where a
// plain reading of the file does: at the DOS end-of-file character (26), the end of the bytes or
// the first item that is not wholly one decimal number; then nothing more.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "files/number_reader.h"

namespace {

std::FILE* open_bytes(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) std::abort();
  return file;
}

/// Every number the reader gives.
std::vector<double> read_all(std::FILE* file) {
  vexa::NumberReader reader(file);
  std::vector<double> numbers;
  for (double value = 0; reader.next(value);) numbers.push_back(value);
  double untouched = 0;
  if (reader.next(untouched)) std::abort();  // the data never starts again
  return numbers;
}

bool is_space(char ch) {
  return std::strchr(" \t\n\v\f\r", ch) != nullptr && ch != '\0';
}

/// strtod's value of item when strtod reads all of it as a decimal number (not hexadecimal, not
/// NAN with a payload).
bool strtod_number(const std::string& item, double& value) {
  if (item.empty() || item.size() > static_cast<std::size_t>(vexa::kMaxNumberLength)) return false;
  if (item.find_first_of("xX(") != std::string::npos) return false;
  char* end = nullptr;
  value = std::strtod(item.c_str(), &end);
  return end == item.c_str() + item.size();
}

/// The numbers of bytes by splitting them at white space and converting each item with strtod.
std::vector<double> strtod_numbers(std::string_view bytes) {
  bytes = bytes.substr(0, bytes.find('\x1a'));
  std::vector<double> numbers;
  std::size_t at = 0;
  for (;;) {
    while (at < bytes.size() && is_space(bytes[at])) ++at;
    std::size_t end = at;
    while (end < bytes.size() && !is_space(bytes[end])) ++end;
    double value = 0;
    if (!strtod_number(std::string(bytes.substr(at, end - at)), value)) return numbers;
    numbers.push_back(value);
    at = end;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  std::FILE* file = open_bytes(data, size);
  const std::vector<double> numbers = read_all(file);
  std::fclose(file);

  const std::vector<double> expected =
      strtod_numbers(std::string_view(reinterpret_cast<const char*>(data), size));
  if (numbers.size() != expected.size()) std::abort();
  if (!numbers.empty() &&
      std::memcmp(numbers.data(), expected.data(), numbers.size() * sizeof(double)) != 0) {
    std::abort();
  }
  return 0;
}
