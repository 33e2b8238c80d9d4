// The choice of screen back end by GSX_SCREEN, and the one back end in use.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/native_part.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen/terminal_screen.h"
#include "platform/screen_backend.h"

namespace platform {
namespace {

std::unique_ptr<ScreenBackend> make_headless() {
  return std::make_unique<HeadlessScreen>();
}

std::unique_ptr<ScreenBackend> make_terminal() {
  return TerminalScreen::start(stdin, stdout);
}

// The window is the native part's: without it the window cannot open, and standard error says
// why.
std::unique_ptr<ScreenBackend> make_window() {
  const NativePart* native = native_part();
  if (native != nullptr) return native->start_window();
  std::fprintf(stderr, "vexa: the window cannot open: %s\n", native_part_error().c_str());
  return nullptr;
}

// One row a back end. A maker returns nullptr when its back end cannot start here (no terminal,
// no display); the headless back end then stands in. Without a terminal the keys can still come
// from standard input, so the run goes on; a window that cannot open has no keys to wait for,
// so the run ends.
struct BackendChoice {
  std::string_view name;
  std::unique_ptr<ScreenBackend> (*make)();
  bool run_ends_without_it;
};
constexpr std::array<BackendChoice, 3> kBackends{{
    {"headless", make_headless, false},
    {"terminal", make_terminal, false},
    {"window", make_window, true},
}};

// The back end in use, and whether the one asked for could not start and the run must end.
struct BackendInUse {
  std::unique_ptr<ScreenBackend> backend;
  bool failed = false;
};

BackendInUse& backend_in_use() {
  static BackendInUse instance;
  return instance;
}

std::string_view default_backend() {
  return isatty(0) && isatty(1) ? std::string_view("terminal") : std::string_view("headless");
}

std::string_view chosen_backend() {
  const char* value = std::getenv("GSX_SCREEN");
  if (value == nullptr || *value == '\0') return default_backend();
  for (const BackendChoice& choice : kBackends) {
    if (choice.name == value) return choice.name;
  }
  std::fprintf(stderr, "GSX_SCREEN: no back end \"%s\" (headless, terminal or window)\n", value);
  return default_backend();
}

void make_backend(BackendInUse& in_use, std::string_view name) {
  for (const BackendChoice& choice : kBackends) {
    if (choice.name != name) continue;
    in_use.backend = choice.make();
    if (in_use.backend) return;
    in_use.failed = choice.run_ends_without_it;
    if (!in_use.failed) {
      std::fprintf(stderr, "GSX_SCREEN: the %.*s back end cannot start here; using headless\n",
                   static_cast<int>(name.size()), name.data());
    }
  }
  in_use.backend = make_headless();
}

}  // namespace

ScreenBackend& screen_backend() {
  BackendInUse& in_use = backend_in_use();
  if (!in_use.backend) make_backend(in_use, chosen_backend());
  return *in_use.backend;
}

bool screen_backend_headless() {
  return dynamic_cast<HeadlessScreen*>(&screen_backend()) != nullptr;
}

bool screen_backend_failed() {
  screen_backend();
  return backend_in_use().failed;
}

void reset_screen_backend() noexcept {
  backend_in_use() = BackendInUse{};
}

void install_screen_backend(std::unique_ptr<ScreenBackend> backend) {
  backend_in_use() = BackendInUse{std::move(backend)};
}

}  // namespace platform
