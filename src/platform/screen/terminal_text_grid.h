#pragma once
// Where the terminal puts the characters of the graphics screen: the row of a text's y and the
// column of each of its characters, on a canvas of columns x rows cells. Lines are not placed
// here: their dots keep the linear mapping, x onto pixel_x(x, 2 * used columns) and y onto
// pixel_y(y, 4 * rows) (platform/device.h).
//
// Columns. The class's character positions are n = ceil(32768 / char_width) across (89 or 80).
// With at least n columns the drawing takes the first k * n of them, k = columns / n, and the
// character at x takes the k cells from column k * round(x / char_width): every character takes
// k cells, so texts, and the line editor's characters drawn one by one, read without gaps. With
// fewer, the drawing takes every column and a character the column that holds its x,
// floor(x * columns / 32768); characters then may share a cell. In the plot area (below) a text
// keeps off the frame's columns, the first and the last the drawing takes: one that would start
// in the first moves right by a column (a character position where there are enough columns),
// and characters that would reach the last are cut.
//
// Rows. The linear row of y is the row whose lower edge is nearest y,
// round((32768 - y) * rows / 32768) - 1. For text of other cell sizes that is the row. For the
// two screen classes, whose layout the display fixes (kScreenTextLayouts: the coordinates of its
// calls, as GSX_TRACE shows them), the row is a function of y that grows as y falls, in three
// zones split by the separators' dot rows U (the upper one, the bottom edge of the plot-area
// frame) and L (the lower one):
//   - The plot area, y at or above the upper separator: rows 1 to U - 1, between the frame's top
//     edge (row 0) and its bottom edge. The text lines of HELP and the summary stand one line
//     step apart from y 30000 down; where the band (below) is used, the first band_lines of them
//     take one row each, line j row f0 + j, and f0 is chosen so that the middle one of those,
//     j = (band_lines - 1) / 2, keeps its linear row where the plot area leaves room for that.
//     A text between two such lines (a panel label) takes its linear row held between theirs;
//     one above the first no lower than f0, one below the last no higher than
//     f0 + band_lines - 1. Without the band: the linear row.
//     The band is used when the plot area has a row for each of its lines and the terminal has
//     band_min_rows to band_max_rows rows (32 to 45 in the 90-column class, 19 to 27 in the
//     80-column class). At those heights it keeps every panel label within one row of the rows
//     its character cell covers linearly, as linear rows do at every height; at others one row
//     a line would pull labels further from their panels, so text keeps its linear row there,
//     and lines one step apart may share a row (fewer rows) or leave a blank row between them
//     (more rows).
//   - The message line, y from the lower separator up to the upper one: its linear row, held
//     between U + 1 and L - 1 (U + 1 when the separators leave no row between them).
//   - Below the lower separator (the history rows and the input line): the linear row, held
//     between the row after the message line's and the last row.
// Text at y outside 0 to 32767 keeps its linear row.

#include "platform/device.h"

namespace platform {

/// The coordinates at which the display draws the text of one screen class.
struct ScreenTextLayout {
  TextMetrics cell;       ///< the class's character cell
  int upper_separator_y;  ///< the line between the message line and the plot area
  int lower_separator_y;  ///< the line between the history rows and the message line
  int first_line_y;       ///< the first text line of HELP and the summary
  int line_step;          ///< from one of those lines to the next, downwards
  int band_lines;         ///< the lines that take one row each where the band is used
  int band_min_rows;      ///< the band is used from this many terminal rows ...
  int band_max_rows;      ///< ... up to this many
};

/// The layouts of the 90-column and the 80-column class.
inline constexpr ScreenTextLayout kScreenTextLayouts[] = {
    {kNinetyColumnCell, 3900, 2850, 30000, 900, 24, 32, 45},
    {kEightyColumnCell, 7300, 5400, 30000, 1750, 13, 19, 27},
};

/// The layout of the class with this character cell, or nullptr for another cell.
const ScreenTextLayout* screen_text_layout(const TextMetrics& cell);

/// The rows and columns of the characters on a canvas of terminal cells.
class TerminalTextGrid {
 public:
  /// The grid of a canvas of columns x rows cells (at least 1 x 1) for text of this cell.
  TerminalTextGrid(int columns, int rows, const TextMetrics& cell);

  /// The columns the drawing takes, from the left.
  int used_columns() const { return used_columns_; }
  /// The row of a text at y (outside 0 to rows - 1 when it falls off the canvas).
  int row(int y) const;
  /// The column of the index-th character of a text at `at`, or -1 when it is not shown.
  int column(NormalisedPoint at, int index) const;
  /// Whether the band of text lines is in use (see above).
  bool band() const { return band_; }

 private:
  int linear_row(int y) const;
  int plot_row(int y) const;
  int message_row(int y) const;

  int rows_;
  int used_columns_;
  int per_character_ = 0;  // cells a character position takes; 0 where there are too few cells
  int positions_ = 0;      // the class's character positions across
  TextMetrics cell_;
  const ScreenTextLayout* layout_;
  int upper_row_ = 0;  // the rows of the separators' dots
  int lower_row_ = 0;
  bool band_ = false;
  int first_band_row_ = 0;
};

}  // namespace platform
