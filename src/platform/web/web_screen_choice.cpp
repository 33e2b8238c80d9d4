// The one back end in use in the browser edition: the page's screen. GSX_SCREEN has no choice
// to make there, and nothing can make the run end before it starts.

#include <memory>

#include "platform/screen_backend.h"
#include "platform/web/web_screen.h"

namespace platform {
namespace {

std::unique_ptr<ScreenBackend>& backend_in_use() {
  static std::unique_ptr<ScreenBackend> instance;
  return instance;
}

}  // namespace

ScreenBackend& screen_backend() {
  std::unique_ptr<ScreenBackend>& in_use = backend_in_use();
  if (!in_use) in_use = std::make_unique<WebScreen>();
  return *in_use;
}

bool screen_backend_headless() {
  return false;
}

bool screen_backend_failed() {
  return false;
}

void reset_screen_backend() noexcept {
  backend_in_use().reset();
}

void install_screen_backend(std::unique_ptr<ScreenBackend> backend) {
  backend_in_use() = std::move(backend);
}

}  // namespace platform
