#pragma once
// Where the terminal puts the graphics screen on a canvas of columns x rows cells: the dot row
// of a line's y, the row of a text's y and the columns of its characters.
//
// Dots. Across, x maps onto pixel_x(x, 2 * used columns) (platform/device.h). Down, y maps onto
// pixel_y(y, 4 * rows), except inside the panels of the two screen classes (kScreenTextLayouts):
// each panel takes the whole rows that lie inside its band (from its base to its top) on that
// linear scale, and its band maps linearly onto the dots of those rows, top dot to bottom dot.
// So a curve, its axes and its labels stay on its own rows, and the rows of a panel never meet
// another's: the gap between two bands holds part of a row, which neither takes. Where some
// panel has no whole row (a canvas far too low for the screen), every y keeps the linear scale.
//
// Columns. The class's character positions are n = ceil(32768 / char_width) across (89 or 80).
// With at least n columns the drawing takes the first k * n of them, k = columns / n, and a
// text starts at column k * round(x / char_width); with fewer, the drawing takes every column
// and a text starts at the column that holds its x, floor(x * columns / 32768). Either way its
// characters follow one a cell, so a text reads without gaps at every width. A value label
// (a text in a panel that ends where the labels end, value_label_right_x) ends instead in the
// cell left of the panel's axis. In the plot area and the message line a text keeps off the
// frame's columns: one that would start in the first moves to the second; characters that would
// reach the last the drawing takes are cut in the plot area, and in the message line those past
// the terminal's last column (the message line is as wide as the frame, and on the device too
// its last character meets the frame's right edge).
//
// Rows. The linear row of y is the row whose lower edge is nearest y,
// round((32768 - y) * rows / 32768) - 1. For text of other cell sizes that is the row. A panel's
// label takes the row of its panel that the centre of its character cell maps to. For the
// other texts of the two screen classes the row is a function of y that grows as y falls, in
// three zones split by the separators' dot rows U (the upper one, the bottom edge of the
// plot-area frame) and L (the lower one):
//   - The plot area, y at or above the upper separator: rows 1 to U - 1, between the frame's top
//     edge (row 0) and its bottom edge. The text lines of HELP and the summary stand one line
//     step apart from y 30000 down; where the band (below) is used, the first band_lines of them
//     take one row each, line j row f0 + j, and f0 is chosen so that the middle one of those,
//     j = (band_lines - 1) / 2, keeps its linear row where the plot area leaves room for that.
//     A text between two such lines takes its linear row held between theirs; one above the
//     first no lower than f0, one below the last no higher than f0 + band_lines - 1. Without
//     the band: the linear row.
//     The band is used when the plot area has a row for each of its lines and the terminal has
//     band_min_rows to band_max_rows rows (32 to 45 in the 90-column class, 19 to 27 in the
//     80-column class); at other heights lines one step apart may share a row (fewer rows) or
//     leave a blank row between them (more rows).
//   - The message line, y from the lower separator up to the upper one: its linear row, held
//     between U + 1 and L - 1 (U + 1 when the separators leave no row between them). Where the
//     separators fall on one row or neighbouring ones and the rows under U leave room for the
//     message line, the lower separator, the two history lines and the input line, a row each,
//     the lower separator (its dots, and every y at or below it) moves down to U + 2.
//   - Below the lower separator (the history rows and the input line): the linear row, held
//     between the row after the message line's and the last row.
// Text at y outside 0 to 32767 keeps its linear row.

#include "platform/device.h"

namespace platform {

/// The panels of a screen class.
inline constexpr int kPanels = 3;

/// The coordinates at which the display draws the text of one screen class.
struct ScreenTextLayout {
  TextMetrics cell;          ///< the class's character cell
  int panel_bases[kPanels];  ///< the bottom y of the panels of A, B and C
  int panel_height;          ///< from a panel's base to its top
  int axis_x;                ///< the panels' vertical axis
  int value_label_right_x;   ///< where the value labels beside the axis end
  int upper_separator_y;     ///< the line between the message line and the plot area
  int lower_separator_y;     ///< the line between the history rows and the message line
  int first_line_y;          ///< the first text line of HELP and the summary
  int line_step;             ///< from one of those lines to the next, downwards
  int band_lines;            ///< the lines that take one row each where the band is used
  int band_min_rows;         ///< the band is used from this many terminal rows ...
  int band_max_rows;         ///< ... up to this many
};

/// The layouts of the 90-column and the 80-column class.
inline constexpr ScreenTextLayout kScreenTextLayouts[] = {
    {kNinetyColumnCell, {5000, 14200, 23400}, 8400, 4000, 3800, 3900, 2850, 30000, 900, 24, 32, 45},
    {kEightyColumnCell,
     {7600, 15900, 24200},
     7900,
     4000,
     3800,
     7300,
     5400,
     30000,
     1750,
     13,
     19,
     27},
};

/// The layout of the class with this character cell, or nullptr for another cell.
const ScreenTextLayout* screen_text_layout(const TextMetrics& cell);

/// The cells a text may take on its row: from first to last, both included.
struct TextSpan {
  int first;  ///< the column of the first character
  int low;    ///< the first column a character may take
  int last;   ///< the last column a character may take
};

/// The rows and columns of the characters on a canvas of terminal cells.
class TerminalTextGrid {
 public:
  /// The grid of a canvas of columns x rows cells (at least 1 x 1) for text of this cell.
  TerminalTextGrid(int columns, int rows, const TextMetrics& cell);

  /// The character cell the grid is for.
  const TextMetrics& cell() const { return cell_; }
  /// The columns the drawing takes, from the left.
  int used_columns() const { return used_columns_; }
  /// The dot row of y (outside 0 to 4 * rows - 1 when it falls off the canvas).
  int dot_row(int y) const;
  /// The row of a text at y that is no panel's label (outside 0 to rows - 1 when it falls off).
  int row(int y) const;
  /// The row of a label of the panel at y.
  int label_row(int panel, int y) const;
  /// The cells of a text of length characters at `at` (a label of the panel, or none: -1).
  TextSpan span(NormalisedPoint at, int length, int panel) const;
  /// Whether the band of text lines is in use (see above).
  bool band() const { return band_; }
  /// The panel whose band holds y, or -1.
  int panel_at(int y) const;
  /// The panel whose erase this rectangle is (the box the display blanks before plotting it:
  /// its band and a little above, nearly the frame's width), or -1.
  int panel_erased(NormalisedPoint low, NormalisedPoint high) const;

 private:
  struct Rows {
    int first = 0;
    int last = -1;
  };
  int linear_row(int y) const;
  int plot_row(int y) const;
  int message_row(int y) const;
  void plan_panels();

  int rows_;
  int columns_;
  int used_columns_;
  int per_character_ = 0;  // cells a character position takes; 0 where there are too few cells
  int positions_ = 0;      // the class's character positions across
  TextMetrics cell_;
  const ScreenTextLayout* layout_;
  int upper_row_ = 0;  // the rows of the separators' dots
  int lower_row_ = 0;
  int lower_shift_ = 0;    // rows the lower separator's dots move down (see the constructor)
  int below_message_ = 0;  // the first row under the message line's
  bool band_ = false;
  int first_band_row_ = 0;
  bool panels_ = false;  // the panels have rows of their own
  Rows panel_rows_[kPanels];
};

}  // namespace platform
