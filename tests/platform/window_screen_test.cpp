// The window back end on SDL's dummy video driver (no display, but asked for by name, so the
// window opens on it, and refuses it otherwise): keys from window events, the text screen shown
// as a picture, the window's size, and frames that draw only what changed showing what a whole
// redraw shows.

#include "platform/screen/window_screen.h"

#include <SDL2/SDL.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/pc/keyboard.h"
#include "platform/render/renderer.h"
#include "support/dummy_video_driver.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "support/whole_redraw.h"

namespace platform::test {
namespace {

class WindowScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    screen_ = WindowScreen::start();
    if (!screen_) GTEST_SKIP() << "SDL's dummy video driver is not there";
  }
  void TearDown() override { screen_.reset(); }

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

  vexa::test::DummyVideoDriver driver_;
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

using vexa::test::whole_redraw;

// A plotted panel as the display draws one: the erasure, the axes, the name, the curve (sharp
// zigzags, whose miter joins reach past their points) and the value labels.
void plot(WindowScreen& screen, int base, int seed, const std::string& low,
          const std::string& high) {
  const std::vector<NormalisedPoint> erase{
      {200, base}, {200, base + 8500}, {32600, base + 8500}, {32600, base}};
  screen.fill(erase, 0);
  screen.polyline(std::vector<NormalisedPoint>{{4000, base + 8400}, {4000, base}, {29600, base}});
  screen.text({2000, base + 4000}, "B");
  std::vector<NormalisedPoint> curve;
  for (int i = 0; i < 256; ++i) {
    const int height = ((i * 37 + seed * 11) % 13) * 8400 / 12;
    curve.push_back({(40 + i) * 100, base + ((i + seed) % 3 == 0 ? 0 : height)});
  }
  screen.polyline(std::span(curve).first(200));
  screen.polyline(std::span(curve).subspan(199));
  screen.text({3800 - 370 * static_cast<int>(low.size()), base + 187}, low);
  screen.text({3800 - 370 * static_cast<int>(high.size()), base + 8400 - 750}, high);
}

TEST_F(WindowScreenTest, FramesOfChangesShowWhatAWholeRedrawShows) {
  std::vector<NormalisedPoint> frame_line{{0, 2850}, {32767, 2850}};
  const std::vector<std::function<void(WindowScreen&)>> steps{
      [](WindowScreen& s) { s.text_write(12, 10, "a title line"); },
      [&](WindowScreen& s) {
        s.open();
        s.polyline(frame_line);
        s.text({100, 200}, "VEXA v1.5");
        s.text({100, 1800}, ">");
      },
      [](WindowScreen& s) {
        s.text({470, 1800}, "A");
      },
      [](WindowScreen& s) {
        s.text({470, 1800}, "A=SIN2X");
      },
      [](WindowScreen& s) {
        s.text({100, 200}, "transform");
        plot(s, 13400, 1, "-1.0", "1.0");
        s.text({100, 200}, " ");
        s.text({470, 1800}, "       ");
      },
      [](WindowScreen& s) { plot(s, 13400, 2, "-1.2E+003", "0.005"); },
      [](WindowScreen& s) {
        plot(s, 3600, 3, "0", "4");
        plot(s, 23200, 4, "-3", "3");
        s.text({470, 1050}, "A=SIN2X");
        s.text({15000, 200}, "*COMPLEX*");
      },
      [](WindowScreen& s) {
        // A filled area of another interior style draws nothing; a polygon of five corners
        // erases without dropping what it covers, and its slanted edges blend with what lies
        // under them.
        s.fill(std::vector<NormalisedPoint>{{0, 0}, {0, 9000}, {9000, 9000}, {9000, 0}}, 1);
        s.fill(
            std::vector<NormalisedPoint>{
                {5000, 4000}, {5000, 9000}, {12000, 9000}, {14000, 6000}, {12000, 4000}},
            0);
      },
      [](WindowScreen& s) {
        s.clear();
        s.text({100, 200}, "HELP");
      },
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    steps[i](*screen_);
    screen_->show();
    if (i == 0) continue;  // the text screen, which is drawn whole
    const std::vector<std::uint32_t> shown = screen_->shown_pixels();
    ASSERT_EQ(shown, whole_redraw(screen_->screen_picture(), 720, 540));
  }
  // A frame with nothing new leaves the screen as it was.
  const std::vector<std::uint32_t> before = screen_->shown_pixels();
  screen_->show();
  EXPECT_EQ(screen_->shown_pixels(), before);
  // A resize draws the whole screen at the new size, and frames of changes go on from there.
  SDL_Event resized{};
  resized.type = SDL_WINDOWEVENT;
  resized.window.event = SDL_WINDOWEVENT_RESIZED;
  resized.window.data1 = 1000;
  resized.window.data2 = 500;
  SDL_PushEvent(&resized);
  press(SDLK_RETURN);
  EXPECT_EQ(screen_->read_key(), 13);
  screen_->show();
  EXPECT_EQ(screen_->shown_pixels(), whole_redraw(screen_->screen_picture(), 1000, 750));
  plot(*screen_, 13400, 5, "-7", "7");
  screen_->show();
  EXPECT_EQ(screen_->shown_pixels(), whole_redraw(screen_->screen_picture(), 1000, 750));
}

TEST(WindowDriver, SdlsDummyDriverOpensOnlyWhenSdlVideodriverNamesIt) {
  const vexa::test::DummyVideoDriver driver;
  const vexa::test::TempDir scratch("vexa-window-driver");
  const std::string refusal =
      "vexa: the window cannot open: no display (SDL offers only its dummy driver, which shows "
      "nothing; SDL_VIDEODRIVER=dummy allows it)\n";
  const std::pair<const char*, std::string> cases[] = {
      {"dummy", ""}, {"x11,dummy", ""}, {"", refusal}, {"dummy2,offscreen", refusal}};
  for (const auto& [asked, said] : cases) {
    SCOPED_TRACE(asked);
    driver.set_asked(asked);
    vexa::test::OutputCapture err(2, scratch.file("err.txt"));
    const std::unique_ptr<WindowScreen> screen = WindowScreen::start();
    const std::string err_text = err.text();
    if (!screen && said.empty()) GTEST_SKIP() << "SDL's dummy video driver is not there";
    EXPECT_EQ(screen != nullptr, said.empty());
    EXPECT_EQ(err_text, said);
  }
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
