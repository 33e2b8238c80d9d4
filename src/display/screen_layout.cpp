#include "display/screen_layout.h"

#include "display/gsx_binding.h"
#include "display/message_line.h"

namespace vexa {
namespace {

/// Character size of a workstation class, by the largest x raster it reports.
struct CharacterSize {
  int largest_x;
  std::int16_t char_width;
  std::int16_t line_pitch;
};

constexpr std::int16_t kWideWidth = platform::kNinetyColumnCell.char_width;
constexpr std::int16_t kWidePitch = platform::kNinetyColumnCell.line_height;
constexpr std::int16_t kNarrowWidth = platform::kEightyColumnCell.char_width;
constexpr std::int16_t kNarrowPitch = platform::kEightyColumnCell.line_height;

// The printer (479), the Hercules screen (719) and the plotter (7200) share the 90-column
// character size; the CGA screen (639) is the 80-column class.
constexpr CharacterSize kCharacterSizes[] = {
    {479, kWideWidth, kWidePitch},
    {719, kWideWidth, kWidePitch},
    {7200, kWideWidth, kWidePitch},
    {639, kNarrowWidth, kNarrowPitch},
};

constexpr ScreenLayout kWideLayout{
    .char_width = kWideWidth,
    .line_pitch = kWidePitch,
    .first_char_gap = 46,
    .panel_base = {5000, 14200, 23400},
    .panel_height = 8400,
    .axis_left_x = 4000,
    .axis_right_x = 29600,
    .first_column = 40,
    .centre_x = 16800,
};
constexpr ScreenLayout kNarrowLayout{
    .char_width = kNarrowWidth,
    .line_pitch = kNarrowPitch,
    .first_char_gap = 51,
    .panel_base = {7600, 15900, 24200},
    .panel_height = 7900,
    .axis_left_x = 4000,
    .axis_right_x = 29600,
    .first_column = 40,
    .centre_x = 16800,
};

constexpr int kScreenRight = platform::kNormalisedMax;
constexpr int kScreenTop = platform::kNormalisedMax;

}  // namespace

bool set_character_size(int largest_x) {
  for (const CharacterSize& size : kCharacterSizes) {
    if (size.largest_x == largest_x) {
      screen_layout.char_width = size.char_width;
      screen_layout.line_pitch = size.line_pitch;
      return true;
    }
  }
  return false;
}

void start_graphics() {
  open_workstation(kScreenWorkstation);
  screen_layout = wide_class() ? kWideLayout : kNarrowLayout;
  draw_screen_frame();
}

void draw_screen_frame() {
  const int lower = lower_separator_y();
  const int upper = upper_separator_y();
  const GsxPoint lower_line[] = {gsx_point(0, lower), gsx_point(kScreenRight, lower)};
  const GsxPoint upper_line[] = {gsx_point(0, upper), gsx_point(kScreenRight, upper)};
  const GsxPoint border[] = {gsx_point(0, lower), gsx_point(0, kScreenTop),
                             gsx_point(kScreenRight, kScreenTop), gsx_point(kScreenRight, lower)};
  draw_polyline(2, lower_line);
  draw_polyline(2, upper_line);
  draw_polyline(4, border);
  show_message(" ");
}

}  // namespace vexa
