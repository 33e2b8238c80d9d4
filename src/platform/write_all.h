#pragma once
// Writing a whole byte string to a file descriptor, as every output of the platform does (the
// console, the trace, the printer's and plotter's files, a replacement file).

#include <unistd.h>

#include <string_view>

namespace platform {

/// The signature of write(2), for a writer that goes through file_calls().
using WriteCall = ssize_t (*)(int fd, const void* bytes, size_t length);

/// Writes all the bytes to fd with write_call, writing again after a signal interrupts; false
/// when a write fails (errno tells why) or writes nothing (what was written before stays
/// written).
bool write_all(int fd, std::string_view bytes, WriteCall write_call = ::write);

}  // namespace platform
