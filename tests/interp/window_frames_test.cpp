// The window, on SDL's dummy video driver, through a session of the program's own drawing: after
// every statement (typed key by key, each key a frame that draws only what it changed) the
// window shows, pixel for pixel, what drawing the whole picture again shows.

#include <SDL2/SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "interp/errors.h"
#include "interp/main_loop.h"
#include "interp/workspace.h"
#include "platform/gsx/gsx.h"
#include "platform/render/renderer.h"
#include "platform/screen/window_screen.h"
#include "platform/screen_backend.h"
#include "platform/trace.h"
#include "support/dummy_video_driver.h"
#include "support/run_program.h"
#include "support/scoped_settings.h"
#include "support/temp_dir.h"
#include "support/whole_redraw.h"

namespace vexa::test {
namespace {

// Keys as the window receives them: printable ones as typed text, Enter and Backspace pressed.
void type(const std::string& keys) {
  for (char key : keys) {
    SDL_Event event{};
    if (key == '\r' || key == '\b') {
      event.type = SDL_KEYDOWN;
      event.key.keysym.sym = key == '\r' ? SDLK_RETURN : SDLK_BACKSPACE;
    } else {
      event.type = SDL_TEXTINPUT;
      event.text.text[0] = key;
    }
    SDL_PushEvent(&event);
  }
}

class WindowFramesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    directory_.emplace("vexa-window-frames");
    write_file(directory_->file("ASSIGN.SYS"), "01 IBMHERP3.SYS\r\n:EOA");
    write_file(directory_->file("vexa.dat"), read_file(build_path("vexa.dat")));
    directory_->enter();
    settings_.change([](platform::Settings& s) {
      s.trace = {};
      s.snapshot = {};
    });
    platform::reset_trace();
    auto screen = platform::WindowScreen::start();
    if (!screen) GTEST_SKIP() << "SDL's dummy video driver is not there";
    screen_ = screen.get();
    platform::install_screen_backend(std::move(screen));
    workspace = Workspace{};
  }
  void TearDown() override {
    platform::gsx_unload();
    platform::reset_screen_backend();
    workspace = Workspace{};
    directory_.reset();
  }

  DummyVideoDriver driver_;
  ScopedSettings settings_;
  std::optional<TempDir> directory_;
  platform::WindowScreen* screen_ = nullptr;
};

TEST_F(WindowFramesTest, EveryStatementShowsTheWholeRedraw) {
  type("\r\r\r");  // the title pages and the opening summary
  start_up();
  const std::string statements[] = {
      "A=NOISE\r",    "B=SIN2X\r",  "C=FT(A*SINX)\r",
      "IC\r",         "A=1/0\r",    "SUPPRESS OFF\r",
      "COMPLEX ON\r", "B=XYZ\r",    "ABCDEF\b\b\b\b\b\bA=B CONV GAUSS\r",
      "C=C*0+1E-5\r", "HELP\r\r\r", "B=SIN3X\r",
  };
  for (const std::string& keys : statements) {
    SCOPED_TRACE(keys);
    type(keys);
    run_one_statement();
    screen_->show();
    ASSERT_EQ(screen_->shown_pixels(), whole_redraw(screen_->screen_picture(), 720, 540));
  }
}

}  // namespace
}  // namespace vexa::test
