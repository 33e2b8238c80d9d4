// The numbers of a data file, as RESTORE and FILE read them: any bytes at all. The reader must
// stop (never more numbers than the file has items, and nothing once it has ended), and a file
// that is one item holds exactly the number that item converts to on its own.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "files/number_reader.h"

namespace {

std::FILE* open_bytes(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) std::abort();
  return file;
}

/// Reads every number; returns how many there were.
std::size_t read_all(std::FILE* file, std::size_t size, double& last) {
  vexa::NumberReader reader(file);
  std::size_t numbers = 0;
  while (reader.next(last)) {
    // Each item is a byte at least, and items are apart by a byte at least.
    if (++numbers > size / 2 + 1) std::abort();
  }
  double untouched = 0;
  if (reader.next(untouched)) std::abort();  // the data never starts again
  return numbers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  std::FILE* file = open_bytes(data, size);
  double last = 0;
  const std::size_t numbers = read_all(file, size, last);
  std::fclose(file);

  double single = 0;
  const std::string_view item(reinterpret_cast<const char*>(data), size);
  if (vexa::parse_number(item, single)) {
    if (numbers != 1) std::abort();
    if (std::memcmp(&single, &last, sizeof last) != 0) std::abort();
  }
  return 0;
}
