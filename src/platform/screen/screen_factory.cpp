// The choice of screen back end by the screen setting (GSX_SCREEN, --screen), and the one back
// end in use.

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/native_part.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/screen_backends.h"
#include "platform/screen/terminal_graphics.h"
#include "platform/screen/terminal_screen.h"
#include "platform/screen_backend.h"
#include "platform/settings.h"

namespace platform {
namespace {

// The back end in use, and whether the one asked for could not start and the run must end.
struct BackendInUse {
  std::unique_ptr<ScreenBackend> backend;
  bool failed = false;
};

// The back end in use once made, for the lookups at every graphics call and key; kept in step
// with backend_in_use() by the functions that change it, and cleared when it ends.
ScreenBackend* current_backend = nullptr;

BackendInUse& backend_in_use() {
  struct Holder {
    BackendInUse in_use;
    ~Holder() { current_backend = nullptr; }
  };
  static Holder instance;
  return instance.in_use;
}

const ScreenBackendRow& default_backend() {
  return *find_screen_backend(isatty(0) && isatty(1) ? kTerminalBackend : kHeadlessBackend);
}

// The back end the screen setting names, else the default; a name that no row has is said on
// standard error, after the variable that gave it (the command line refuses such names itself).
const ScreenBackendRow& chosen_backend(const NamedSetting& screen) {
  if (screen.value.empty()) return default_backend();
  if (const ScreenBackendRow* row = find_screen_backend(screen.value)) return *row;
  std::fprintf(stderr, "%s: no back end \"%s\" (%s)\n", screen.named_by.c_str(),
               screen.value.c_str(), screen_backend_names(", ", " or ").c_str());
  return default_backend();
}

// The back end of row, or the headless one in its place when it cannot start; the line on
// standard error names what chose it: the variable or option, or vexa for the default.
BackendInUse started(const ScreenBackendRow& row, const NamedSetting& screen) {
  BackendInUse in_use{row.start()};
  if (in_use.backend) return in_use;
  in_use.failed = row.needs == BackendNeeds::kDisplay;
  if (!in_use.failed) {
    const std::string chooser = screen.value == row.name ? screen.named_by : "vexa";
    std::fprintf(stderr, "%s: the %s back end cannot start here; using %s\n", chooser.c_str(),
                 std::string(row.name).c_str(), std::string(kHeadlessBackend).c_str());
  }
  in_use.backend = start_headless_backend();
  return in_use;
}

}  // namespace

bool headless_chosen(const NamedSetting& screen) {
  const ScreenBackendRow* row = find_screen_backend(screen.value);
  return (row != nullptr ? *row : default_backend()).name == kHeadlessBackend;
}

namespace {

// How the terminal is to draw plots: as the graphics setting names it (a name that no row has
// is said on standard error, and counts as auto), auto meaning braille inside tmux or GNU
// screen.
TerminalGraphics graphics_asked(const Settings& settings) {
  const NamedSetting& graphics = settings.graphics;
  const TerminalGraphicsRow* row = find_terminal_graphics(graphics.value);
  if (!graphics.value.empty() && row == nullptr) {
    std::fprintf(stderr, "%s: no graphics \"%s\" (sixel, braille or auto)\n",
                 graphics.named_by.c_str(), graphics.value.c_str());
  }
  const TerminalGraphics asked = row != nullptr ? row->graphics : TerminalGraphics::kAuto;
  const bool multiplexed = !settings.tmux.empty() || !settings.screen_session.empty();
  return asked == TerminalGraphics::kAuto && multiplexed ? TerminalGraphics::kBraille : asked;
}

}  // namespace

std::unique_ptr<ScreenBackend> start_terminal_backend() {
  return TerminalScreen::start(stdin, stdout, nullptr, graphics_asked(settings()));
}

// The window is the native part's: without it the window cannot open, and standard error says
// why.
std::unique_ptr<ScreenBackend> start_window_backend() {
  const NativePart* native = native_part();
  if (native != nullptr) return native->start_window();
  std::fprintf(stderr, "vexa: the window cannot open: %s\n", native_part_error().c_str());
  return nullptr;
}

std::unique_ptr<ScreenBackend> start_headless_backend() {
  return std::make_unique<HeadlessScreen>();
}

ScreenBackend& screen_backend() {
  if (current_backend != nullptr) return *current_backend;
  BackendInUse& in_use = backend_in_use();
  if (!in_use.backend) {
    const NamedSetting& screen = settings().screen;
    in_use = started(chosen_backend(screen), screen);
  }
  current_backend = in_use.backend.get();
  return *current_backend;
}

bool screen_backend_headless() {
  return dynamic_cast<HeadlessScreen*>(&screen_backend()) != nullptr;
}

bool screen_backend_failed() {
  screen_backend();
  return backend_in_use().failed;
}

void reset_screen_backend() noexcept {
  current_backend = nullptr;
  backend_in_use() = BackendInUse{};
}

void install_screen_backend(std::unique_ptr<ScreenBackend> backend) {
  current_backend = nullptr;
  backend_in_use() = BackendInUse{std::move(backend)};
}

}  // namespace platform
