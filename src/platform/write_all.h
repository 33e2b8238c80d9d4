#pragma once
// Writing a whole byte string to a file descriptor, as every output of the platform does (the
// console, the trace, the printer's and plotter's files).

#include <string_view>

namespace platform {

/// Writes all the bytes to fd, writing again after a signal interrupts; false when a write fails
/// or writes nothing (what was written before stays written).
bool write_all(int fd, std::string_view bytes);

}  // namespace platform
