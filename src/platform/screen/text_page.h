#pragma once
// The 80 x 25 text screen of the title pages, as characters, for the back ends that show it
// themselves (terminal and window). Writes outside it are cut. A terminal of fewer than 25 rows
// shows its last rows, from first_shown_row on, for the title pages keep their prompt on the
// last row.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

namespace platform {

/// The characters of the text screen, blank at start.
class TextPage {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  TextPage() { rows_.fill(std::string(kColumns, ' ')); }
  /// Blanks a window (inclusive bounds).
  void clear(int top, int left, int bottom, int right);
  /// Writes characters from a position on, along the row.
  void write(int row, int col, std::string_view characters);
  /// The first row a terminal of this many rows shows: 0 from 25 rows on, else 25 - rows.
  static int first_shown_row(int terminal_rows) { return std::max(kRows - terminal_rows, 0); }
  /// One row, kColumns characters.
  const std::string& row(int r) const { return rows_[static_cast<std::size_t>(r)]; }

 private:
  std::array<std::string, kRows> rows_;
};

}  // namespace platform
