// The window back end on SDL's dummy video driver (no display, but asked for by name, so the
// window opens on it): keys from window events, the text screen shown as a picture, and the
// window's size.

#include "platform/screen/window_screen.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <vector>

#include "platform/pc/keyboard.h"

namespace platform::test {
namespace {

class WindowScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    screen_ = WindowScreen::start();
    if (!screen_) GTEST_SKIP() << "SDL's dummy video driver is not there";
  }
  void TearDown() override {
    screen_.reset();
    unsetenv("SDL_VIDEODRIVER");
  }

  static void press(SDL_Keycode key, Uint16 modifiers = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  }
  static void type(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strncpy(event.text.text, text, sizeof event.text.text - 1);
    SDL_PushEvent(&event);
  }

  std::unique_ptr<WindowScreen> screen_;
};

TEST_F(WindowScreenTest, KeysAsDosCodes) {
  type("A=");
  press(SDLK_a);  // its text came as typed text: the key itself brings nothing
  press(SDLK_RETURN);
  press(SDLK_BACKSPACE);
  press(SDLK_ESCAPE);
  press(SDLK_c, KMOD_LCTRL);
  press(SDLK_F1);
  press(SDLK_F10);
  press(SDLK_DELETE);
  press(SDLK_UP);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  std::vector<int> keys;
  for (int i = 0; i < 14; ++i) keys.push_back(screen_->read_key());
  EXPECT_EQ(keys, (std::vector<int>{'A', '=', 13, 8, 27, 3, 0, 59, 0, 68, 0, 83, 0, 72}));
  EXPECT_EQ(screen_->read_key(), kEndOfInput);
}

TEST_F(WindowScreenTest, TextScreenAsRowsOfText) {
  screen_->text_clear(0, 0, 24, 79);
  screen_->text_write(13, 0, "a title line");
  Picture page = screen_->text_page_picture();
  ASSERT_EQ(page.items().size(), 25u);
  const PictureItem& row = page.items()[13];
  EXPECT_EQ(row.characters, "a title line" + std::string(68, ' '));
  // Row 13 of 25 from the top: its lower edge is 14 rows of 1310 below the top.
  EXPECT_EQ(row.points[0], (NormalisedPoint{0, 32768 - 14 * 1310}));
  // Drawing and showing the graphics screen works without a display.
  screen_->open();
  std::vector<NormalisedPoint> line{{0, 0}, {32767, 32767}};
  screen_->polyline(line);
  screen_->show();
}

TEST_F(WindowScreenTest, OpensForTheRasterAndKeeps4To3WhenResized) {
  // The dummy display reports no dots an inch: the scale is 1.
  EXPECT_EQ(screen_->size(), (WindowSize{720, 540}));
  screen_->set_raster({640, 200});
  EXPECT_EQ(screen_->size(), (WindowSize{640, 480}));
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_RESIZED;
  resized.window.data1 = 1000;
  resized.window.data2 = 500;
  SDL_PushEvent(&resized);
  press(SDLK_RETURN);
  EXPECT_EQ(screen_->read_key(), 13);
  EXPECT_EQ(screen_->size(), (WindowSize{1000, 750}));
}

TEST(WindowSize, TheRasterAt4To3TimesTheDisplaysScale) {
  struct Case {
    ScreenRaster raster;
    double scale;
    int width;
    int height;
  };
  const Case cases[] = {
      {{720, 348}, 1.0, 720, 540},
      {{640, 200}, 1.0, 640, 480},
      {{720, 348}, 2.0, 1440, 1080},
      {{640, 200}, 1.5, 960, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.raster.width) + " at " + std::to_string(c.scale));
    const WindowSize size = window_size(c.raster, c.scale);
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

}  // namespace
}  // namespace platform::test
