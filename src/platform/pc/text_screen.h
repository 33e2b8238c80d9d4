#pragma once
// The 80 x 25 text screen of the video BIOS, used only by the title pages.

namespace platform {

/// Moves the cursor (function 02h, page 0).
void set_cursor(int row, int col);

/// Writes one character at the cursor and advances it (function 0Eh).
void teletype(char ch);

/// Blanks a window, rows top to bottom and columns left to right inclusive (function 06h).
void clear_window(int top, int left, int bottom, int right);

/// Puts the cursor back at row 0, column 0, as at the start of a run (tests).
void reset_text_screen() noexcept;

}  // namespace platform
