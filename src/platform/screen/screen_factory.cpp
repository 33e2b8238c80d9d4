// The choice of screen back end by GSX_SCREEN, and the one back end in use.

#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/screen/headless_screen.h"
#include "platform/screen/terminal_screen.h"
#include "platform/screen/window_screen.h"
#include "platform/screen_backend.h"

namespace platform {
namespace {

std::unique_ptr<ScreenBackend> make_headless() {
  return std::make_unique<HeadlessScreen>();
}

std::unique_ptr<ScreenBackend> make_terminal() {
  return TerminalScreen::start(stdin, stdout);
}

std::unique_ptr<ScreenBackend> make_window() {
  return WindowScreen::start();
}

// One row a back end. A maker returns nullptr when its back end cannot start here (no terminal,
// no display); the headless back end then stands in.
struct BackendChoice {
  std::string_view name;
  std::unique_ptr<ScreenBackend> (*make)();
};
constexpr std::array<BackendChoice, 3> kBackends{{
    {"headless", make_headless},
    {"terminal", make_terminal},
    {"window", make_window},
}};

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

std::unique_ptr<ScreenBackend> make_backend(std::string_view name) {
  for (const BackendChoice& choice : kBackends) {
    if (choice.name != name) continue;
    if (auto backend = choice.make()) return backend;
    std::fprintf(stderr, "GSX_SCREEN: the %.*s back end cannot start here; using headless\n",
                 static_cast<int>(name.size()), name.data());
  }
  return make_headless();
}

std::unique_ptr<ScreenBackend>& backend_in_use() {
  static std::unique_ptr<ScreenBackend> backend;
  return backend;
}

}  // namespace

ScreenBackend& screen_backend() {
  auto& backend = backend_in_use();
  if (!backend) backend = make_backend(chosen_backend());
  return *backend;
}

void reset_screen_backend() noexcept {
  backend_in_use().reset();
}

void install_screen_backend(std::unique_ptr<ScreenBackend> backend) {
  backend_in_use() = std::move(backend);
}

}  // namespace platform
