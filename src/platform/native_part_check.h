#pragma once
// The checks a native part passes before it is loaded: a library mapped from a file shorter than
// its segments ends the program with a bus error at the first touch of the missing pages, and one
// of another build calls into a program whose tables it does not know. So the file must be a
// regular file holding a 64-bit ELF shared object, at least as long as every loadable segment
// it declares, whose build note carries this vexa's id (platform/build_note.h).

#include <string>

#include "platform/build_note.h"

namespace platform {

/// Why the file at path may not be loaded as the native part of the build with id ("it is cut
/// short"), or "" when it may.
std::string native_part_problem(const std::string& path, const BuildId& id);

}  // namespace platform
