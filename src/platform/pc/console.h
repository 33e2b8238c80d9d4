#pragma once
// The console: text outside the graphics screen (fatal messages, hard copy notices) and the bell.

#include <string_view>

namespace platform {

/// Writes text to the console (standard output, readable after the graphics screen closes).
void console_write(std::string_view text);

/// Sounds the bell.
void bell();

/// How often the bell has sounded since the program started, script or not.
long bells_rung();

}  // namespace platform
