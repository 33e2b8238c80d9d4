#pragma once
// File checks and name lookup. Names are case-sensitive here and were not on DOS.

#include <cstdio>
#include <string>

namespace platform {

/// Whether the file exists and may be read and written. A file counts as read-only when access()
/// refuses writing or when none of its write bits is set (so the check is the same for root).
bool can_read_write(const std::string& path);

/// A path resolved one component at a time, each by its exact name or else by the one entry of
/// its directory that matches it ignoring case; the path unchanged where that fails. A bare name
/// is looked up so in the current directory.
std::string resolve_path_ignoring_case(const std::string& path);

/// A path as typed through the line editor, which gives it in capitals: each component by its
/// exact name, else its lower-case form, else the one entry that matches it ignoring case; the
/// path unchanged where that fails.
std::string resolve_typed_path(const std::string& path);

/// Opens path for reading when it is a regular file, nullptr otherwise (the caller closes it). A
/// FIFO would hold the open until a writer came, and a directory or a device opens but gives no
/// data: the open does not wait (O_NONBLOCK), the file is checked (fstat), then read in the
/// ordinary blocking way.
std::FILE* open_regular_file(const char* path);

}  // namespace platform
