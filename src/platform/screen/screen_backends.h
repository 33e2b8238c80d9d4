#pragma once
// The screen back ends, one row each: the name that GSX_SCREEN and --screen give it, how it
// starts, and what it cannot start without. The screen factory starts the row chosen; the
// command line takes the names for --screen and its usage; a test holds the manual page to them.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "platform/screen_backend.h"
#include "platform/settings.h"

namespace platform {

/// What a back end cannot start without. When it is missing, a back end that needs a terminal
/// gives way to the headless one, since the keys can still come from standard input; one that
/// needs a display ends the run, since a window that cannot open has no keys to wait for.
enum class BackendNeeds { kNothing, kTerminal, kDisplay };

/// One screen back end.
struct ScreenBackendRow {
  std::string_view name;                      ///< as GSX_SCREEN and --screen name it
  std::unique_ptr<ScreenBackend> (*start)();  ///< starts it; nullptr when it cannot start here
  BackendNeeds needs;                         ///< what it cannot start without
};

/// The terminal back end on standard input and output; nullptr when they are no terminal or
/// curses cannot start.
std::unique_ptr<ScreenBackend> start_terminal_backend();
/// The window, from the native part; nullptr, with a line on standard error saying why, when it
/// cannot open.
std::unique_ptr<ScreenBackend> start_window_backend();
/// The headless back end on standard input and output, which always starts.
std::unique_ptr<ScreenBackend> start_headless_backend();

/// The name of the back end chosen when standard input and output are terminals.
inline constexpr std::string_view kTerminalBackend = "terminal";
/// The name of the back end that stands in for any other, and the default without a terminal.
inline constexpr std::string_view kHeadlessBackend = "headless";

/// The back ends, in the order the usage and the manual page list them.
inline constexpr std::array<ScreenBackendRow, 3> kScreenBackends{{
    {kTerminalBackend, start_terminal_backend, BackendNeeds::kTerminal},
    {"window", start_window_backend, BackendNeeds::kDisplay},
    {kHeadlessBackend, start_headless_backend, BackendNeeds::kNothing},
}};

/// Whether the screen setting leaves the run without a screen, before any back end starts: it
/// names the headless back end, or names none and standard input or output is no terminal.
bool headless_chosen(const NamedSetting& screen);

/// The row of the back end called name (exactly, case and all); nullptr when no row is.
constexpr const ScreenBackendRow* find_screen_backend(std::string_view name) {
  for (const ScreenBackendRow& row : kScreenBackends) {
    if (row.name == name) return &row;
  }
  return nullptr;
}
// The two named back ends have their rows. (Counted, not found: a sanitized build does not take
// a comparison of their addresses for a constant.)
static_assert([] {
  int named = 0;
  for (const ScreenBackendRow& row : kScreenBackends) {
    named += row.name == kTerminalBackend || row.name == kHeadlessBackend;
  }
  return named == 2;
}());

/// The names in the table's order for a text: separator between two, last_separator before the
/// last ("terminal, window or headless" of ", " and " or ").
inline std::string screen_backend_names(std::string_view separator,
                                        std::string_view last_separator) {
  std::string names;
  for (std::size_t i = 0; i < kScreenBackends.size(); ++i) {
    if (i > 0) names += i + 1 == kScreenBackends.size() ? last_separator : separator;
    names += kScreenBackends[i].name;
  }
  return names;
}

}  // namespace platform
