#pragma once
// The geometry of the screen: text rows, panels and character size of the two screen classes.

#include <cstdint>

#include "platform/device.h"

namespace vexa {

/// Positions on the screen, in normalised coordinates.
struct ScreenLayout {
  std::int16_t char_width = platform::kNinetyColumnCell.char_width;  ///< x advance of a character
  std::int16_t line_pitch = platform::kNinetyColumnCell.line_height;
  std::int16_t first_char_gap = 46;
  std::int16_t panel_base[3] = {5000, 14200, 23400};  ///< bottom y of the panels A, B, C
  std::int16_t panel_height = 8400;
  std::int16_t axis_left_x = 4000;
  std::int16_t axis_right_x = 29600;
  std::int16_t first_column = 40;
  std::int16_t centre_x = 16800;
};

/// The one ScreenLayout.
inline ScreenLayout screen_layout;

/// Character width of the 90-column class (the other is the 80-column class).
inline constexpr int kWideCharWidth = platform::kNinetyColumnCell.char_width;

/// Whether the layout is of the 90-column class.
inline bool wide_class() {
  return screen_layout.char_width == kWideCharWidth;
}

/// y of the message line.
inline int message_line_y() {
  return 3 * screen_layout.line_pitch + 800;
}

/// x of the message line.
inline int message_line_x() {
  return wide_class() ? 100 : 200;
}

/// y of the newer history row.
inline int newer_history_y() {
  return screen_layout.line_pitch + (wide_class() ? 150 : 100);
}

/// y of the older history row.
inline int older_history_y() {
  return 2 * screen_layout.line_pitch + (wide_class() ? 250 : 100);
}

/// y of the separator between the text rows and the message line.
inline int lower_separator_y() {
  return 3 * screen_layout.line_pitch + 600;
}

/// y of the separator between the message line and the plot area.
inline int upper_separator_y() {
  return 4 * screen_layout.line_pitch + 900;
}

/// Sets `char_width` and `line_pitch` for a workstation's largest x raster; false when unknown.
bool set_character_size(int largest_x);

/// Opens the screen workstation, sets the whole layout for its class and draws the frame.
void start_graphics();

/// The two separators, the border of the plot area, and a blank message line.
void draw_screen_frame();

}  // namespace vexa
