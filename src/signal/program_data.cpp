#include "signal/program_data.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstring>

#include "interp/errors.h"
#include "platform/pc/file_checks.h"

namespace vexa {
namespace {

/// The double stored as 8 little-endian bytes at bytes, whatever the host's byte order.
double decode_little_endian_double(const unsigned char* bytes) {
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

FileHandle open_program_data(const char* path) {
  FileHandle file(platform::open_regular_file(path));
  struct stat info {};
  if (file != nullptr &&
      (::fstat(::fileno(file.get()), &info) != 0 || info.st_size != kProgramDataSize)) {
    file.reset();
  }
  return file;
}

void seek_program_data(std::FILE* file, long offset) {
  if (file == nullptr || std::fseek(file, offset, SEEK_SET) != 0) fatal_error(kReadingProgramFiles);
}

void read_waveform_table(std::FILE* file, long offset, SignalArray& destination) {
  seek_program_data(file, offset);
  // Read the whole table before touching destination, so a short file leaves it as it was.
  unsigned char bytes[kWaveformTableBytes];
  if (std::fread(bytes, 8, kPoints, file) != static_cast<std::size_t>(kPoints)) {
    fatal_error(kReadingProgramFiles);
  }
  for (int i = 0; i < kPoints; ++i) destination.re[i] = decode_little_endian_double(bytes + 8 * i);
  for (int i = 0; i < kPoints; ++i) destination.im[i] = 0.0;
}

int read_text_line(std::FILE* file, char (&line)[kTextLineSize]) {
  int length = 0;
  // A line is a run of bytes ended by the byte 7; a run of 79 bytes ends the line without it,
  // so the next line starts with the byte after those 79.
  while (length < kLineLimit) {
    int byte = std::fgetc(file);
    if (byte == EOF) {
      line[length] = '\0';
      return -1;
    }
    if (byte == kLineEnd) break;
    line[length++] = static_cast<char>(byte);
  }
  line[length] = '\0';
  return length;
}

}  // namespace vexa
