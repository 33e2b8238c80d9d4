#pragma once
// Comparing names ignoring case, as DOS did: ASCII letters only, whatever the locale.

#include <string_view>

namespace platform {

/// The upper-case form of an ASCII letter; any other byte unchanged.
constexpr char ascii_upper(char ch) {
  return ch >= 'a' && ch <= 'z' ? char(ch - 'a' + 'A') : ch;
}

/// The lower-case form of an ASCII letter; any other byte unchanged.
constexpr char ascii_lower(char ch) {
  return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}

/// Whether two names are equal ignoring the case of ASCII letters.
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (ascii_upper(a[i]) != ascii_upper(b[i])) return false;
  }
  return true;
}

}  // namespace platform
