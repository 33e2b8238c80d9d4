#pragma once
// The characters the devices show: printable ASCII, 32 to 126. The fonts and the terminal know
// no others, so every other byte is shown as "?".

namespace platform {

/// Whether ch is printable ASCII (32 to 126).
constexpr bool is_printable_ascii(char ch) {
  return ch >= 32 && ch <= 126;
}

/// The character a device shows for ch: ch itself when printable ASCII, else '?'.
constexpr char shown_character(char ch) {
  return is_printable_ascii(ch) ? ch : '?';
}

}  // namespace platform
