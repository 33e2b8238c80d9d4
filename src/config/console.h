#pragma once
// CONFIG's messages go to standard output exactly as written, with their own line breaks.

#include <span>
#include <string_view>

namespace vexa::config {

/// Writes text to standard output as it stands.
void print(std::string_view text);

/// Writes each message in turn.
void print_all(std::span<const std::string_view> messages);

/// Sends everything printed so far to the console (before waiting for input or a child).
void flush_console();

}  // namespace vexa::config
