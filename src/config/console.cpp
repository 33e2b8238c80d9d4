#include "config/console.h"

#include <cstdio>

namespace vexa::config {

void print(std::string_view text) {
  // An empty message may have no characters behind it at all, which fwrite must not be given.
  if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stdout);
}

void print_all(std::span<const std::string_view> messages) {
  for (std::string_view message : messages) print(message);
}

void flush_console() {
  std::fflush(stdout);
}

}  // namespace vexa::config
