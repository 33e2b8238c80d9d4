// vexa.dat damaged: any bytes where the waveform tables and the text lines should be. A table
// either reads whole (its imaginary parts zero) or is the fatal read error with the array left
// as it was; text lines are read one after the other to the end, each at most 79 bytes without
// its end byte.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "interp/errors.h"
#include "interp/workspace.h"
#include "signal/program_data.h"

namespace {

/// Each byte of the array, so that a failed read can be seen to leave it as it was.
constexpr unsigned char kUntouched = 0x5A;

void read_table(std::FILE* file, long offset) {
  static vexa::SignalArray array;
  std::memset(&array, kUntouched, sizeof array);
  try {
    vexa::read_waveform_table(file, offset, array);
  } catch (const vexa::FatalError&) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(&array);
    for (std::size_t i = 0; i < sizeof array; ++i) {
      if (bytes[i] != kUntouched) std::abort();
    }
    return;
  }
  for (double im : array.im) {
    if (im != 0.0) std::abort();
  }
}

void read_lines(std::FILE* file, long offset) {
  try {
    vexa::seek_program_data(file, offset);
  } catch (const vexa::FatalError&) {
    return;
  }
  char line[vexa::kTextLineSize];
  for (int length; (length = vexa::read_text_line(file, line)) >= 0;) {
    if (length > vexa::kLineLimit || line[length] != '\0') std::abort();
    if (std::memchr(line, vexa::kLineEnd, static_cast<std::size_t>(length)) != nullptr) {
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (file == nullptr) std::abort();
  const long end = static_cast<long>(size);
  // The tables where they belong, and where a shorter or longer file puts their ends.
  for (long offset : {0L, 1L, end - vexa::kWaveformTableBytes, end - vexa::kWaveformTableBytes + 1,
                      -1L, end, vexa::kHelpOffset}) {
    read_table(file, offset);
  }
  for (long offset : {0L, end / 2, end - 1, vexa::kHelpOffset, vexa::kTitleOffset}) {
    read_lines(file, offset);
  }
  std::fclose(file);
  return 0;
}
