// Where the terminal puts text: the rows of y and the columns of x for both screen classes, at
// the sizes that matter, and the promises of the row function at every height.

#include "platform/screen/terminal_text_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace platform::test {
namespace {

struct Size {
  int columns;
  int rows;
};

// The y of the texts the display draws, from the top down (GSX_TRACE of a session with a plot,
// the summary and HELP): the panel labels, HELP's lines, the message line, history and input.
TEST(TerminalTextGrid, RowsOfTheTwoClasses) {
  const struct {
    TextMetrics cell;
    Size size;
    bool band;
    std::vector<std::pair<int, int>> y_to_row;
  } cases[] = {
      // The 90-column class at its size: HELP's lines from 30000 down, 900 apart, one a row from
      // row 5 (30000) to row 28 (9300); the labels beside them (27225, 12650); the message line
      // between the separators (rows 38 and 40), history and input under them.
      {kNinetyColumnCell, {89, 44}, true, {{32767, 1},  {31050, 1}, {30000, 5}, {29100, 6},
                                           {27300, 8},  {27225, 8}, {26400, 9}, {21850, 14},
                                           {12650, 25}, {9300, 28}, {8825, 31}, {7500, 33},
                                           {5187, 36},  {4190, 37}, {3900, 37}, {3050, 39},
                                           {2850, 39},  {1750, 41}, {900, 42},  {0, 43}}},
      // In 24 rows both separators lie on row 21: the message line goes under them, and the
      // history rows share the input line's row. Text in the plot area keeps to rows 1 to 20.
      {kNinetyColumnCell,
       {80, 24},
       false,
       {{32767, 1},
        {31050, 1},
        {30000, 1},
        {29100, 2},
        {27300, 3},
        {12650, 14},
        {5187, 19},
        {4190, 20},
        {3900, 20},
        {3050, 22},
        {1750, 23},
        {900, 23},
        {0, 23}}},
      // Taller than the band goes: linear rows, the message line held off the upper separator
      // (row 44). The lower separator's dots (row 45 on the linear scale) move to row 46, so
      // the message line keeps row 45 to itself, and the older history line goes under them.
      {kNinetyColumnCell,
       {100, 50},
       false,
       {{30000, 3},
        {29100, 5},
        {28200, 6},
        {27300, 7},
        {12650, 30},
        {3050, 45},
        {1750, 47},
        {900, 48},
        {0, 49}}},
      // The 80-column class at its size: HELP's 13 lines 1750 apart on rows 3 to 15; the
      // message line on row 19 between the separators (18 and 20).
      {kEightyColumnCell,
       {80, 24},
       true,
       {{32767, 1},
        {30500, 1},
        {30000, 3},
        {28250, 4},
        {27350, 4},
        {24600, 6},
        {22200, 7},
        {19050, 9},
        {13900, 13},
        {10750, 14},
        {9000, 15},
        {8000, 17},
        {7300, 17},
        {5600, 19},
        {3300, 21},
        {1700, 22},
        {0, 23}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cell.char_width) + " at " + std::to_string(c.size.columns) +
                 " x " + std::to_string(c.size.rows));
    TerminalTextGrid grid(c.size.columns, c.size.rows, c.cell);
    EXPECT_EQ(grid.band(), c.band);
    for (auto [y, row] : c.y_to_row) EXPECT_EQ(grid.row(y), row) << y;
  }
}

// A text starts at its nearest character position (k cells each where the terminal has k times
// the class's positions), else at the column holding its x, and its characters follow one a
// cell; in the plot area and the message line never on the frame's first column, in the plot
// area never on its last. A value label ends in the cell left of the axis.
TEST(TerminalTextGrid, SpansOfTheTwoClasses) {
  const struct {
    TextMetrics cell;
    int columns;
    NormalisedPoint at;
    int length;
    int panel;
    TextSpan span;
  } cases[] = {
      // 80-column class, 80 columns: HELP and the summary at x 400 start in column 1, and may
      // reach column 78; the hint at x 200, in the plot area, too; the message line at x 200
      // from column 1 to the terminal's last; the input line from column 0.
      {kEightyColumnCell, 80, {400, 30000}, 78, -1, {1, 1, 78}},
      {kEightyColumnCell, 80, {200, 9000}, 40, -1, {1, 1, 78}},
      {kEightyColumnCell, 80, {200, 5600}, 79, -1, {1, 1, 79}},
      {kEightyColumnCell, 80, {2000, 10750}, 1, 0, {5, 1, 78}},  // the name label
      {kEightyColumnCell, 80, {461, 0}, 2, -1, {1, 0, 79}},      // the line editor's second key
      // A's value label "-1" (x 3800 - 2 w) ends left of the axis at x 4000, dot 19 of 160:
      // column 9.
      {kEightyColumnCell, 80, {2980, 8000}, 2, 0, {7, 1, 78}},
      // 90-column class, 89 and 178 columns.
      {kNinetyColumnCell, 89, {100, 3050}, 89, -1, {1, 1, 88}},
      {kNinetyColumnCell, 89, {2000, 30000}, 10, -1, {5, 1, 87}},
      {kNinetyColumnCell, 89, {416, 0}, 2, -1, {1, 0, 88}},
      {kNinetyColumnCell, 178, {2000, 30000}, 10, -1, {10, 1, 176}},
      {kNinetyColumnCell, 200, {100, 3050}, 89, -1, {1, 1, 199}},
      // The axis at x 4000 is in column 21 of 178 (dot 43): "-1" takes 19 and 20.
      {kNinetyColumnCell, 178, {3060, 5187}, 2, 0, {19, 1, 176}},
      {kNinetyColumnCell, 89, {3060, 5187}, 2, 0, {8, 1, 87}},
      // Not a label (no panel plotted): at its position.
      {kNinetyColumnCell, 89, {3060, 5187}, 2, -1, {8, 1, 87}},
      // 90-column class, 80 columns: scaled; in the plot area a text moves off column 0.
      {kNinetyColumnCell, 80, {2000, 30000}, 10, -1, {4, 1, 78}},
      {kNinetyColumnCell, 80, {0, 20000}, 3, -1, {1, 1, 78}},
      {kNinetyColumnCell, 80, {31900, 0}, 3, -1, {77, 0, 79}},
  };
  for (const auto& c : cases) {
    TerminalTextGrid grid(c.columns, 24, c.cell);
    const TextSpan span = grid.span(c.at, c.length, c.panel);
    EXPECT_EQ(std::vector<int>({span.first, span.low, span.last}),
              std::vector<int>({c.span.first, c.span.low, c.span.last}))
        << c.cell.char_width << " at " << c.columns << ": " << c.at.x << "," << c.at.y;
  }
}

// The row of the dots of a horizontal line at y.
int dot_cell_row(int y, int rows) {
  return pixel_y(y, 4 * rows) / 4;
}

// What the rows promise at every terminal height, for each class: rows grow as y falls; text in
// the plot area stays between the frame's top edge and its bottom edge; the message line has a
// row of its own, off the separators where they leave room; a text at a label's y that is no
// label (its panel not being plotted) lies within one row of the rows its character cell covers
// linearly; where the band is used, HELP's lines take one row each.
TEST(TerminalTextGrid, RowsKeepTheirPromisesAtEveryHeight) {
  const struct {
    TextMetrics cell;
    int upper_separator, lower_separator, message, step;
    std::vector<int> labels;  // min, name and max label of A, B and C
  } classes[] = {
      {kNinetyColumnCell,
       3900,
       2850,
       3050,
       900,
       {5187, 8825, 12650, 14387, 18025, 21850, 23587, 27225, 31050, 4190}},
      {kEightyColumnCell,
       7300,
       5400,
       5600,
       1750,
       {8000, 10750, 13900, 16300, 19050, 22200, 24600, 27350, 30500}},
  };
  for (const auto& k : classes) {
    for (int rows = 24; rows <= 100; ++rows) {
      SCOPED_TRACE(std::to_string(k.cell.char_width) + " at " + std::to_string(rows) + " rows");
      TerminalTextGrid grid(100, rows, k.cell);
      for (int y = 0; y < 32767; y += 50) ASSERT_LE(grid.row(y + 50), grid.row(y)) << y;
      const int upper = dot_cell_row(k.upper_separator, rows);
      const int lower = dot_cell_row(k.lower_separator, rows);
      EXPECT_EQ(grid.row(32767), 1);
      EXPECT_EQ(grid.row(k.upper_separator), upper - 1);
      const int message = grid.row(k.message);
      EXPECT_GT(message, upper);
      if (lower > upper + 1) {
        EXPECT_LT(message, lower);
      }
      EXPECT_GT(grid.row(0), message);
      EXPECT_EQ(grid.row(0), rows - 1);
      for (int y : k.labels) {
        const double row_height = 32768.0 / rows;
        const int covered_top = static_cast<int>((32767 - y - k.cell.line_height) / row_height);
        const int covered_bottom = static_cast<int>((32767 - y) / row_height);
        EXPECT_GE(grid.row(y), covered_top - 1) << y;
        EXPECT_LE(grid.row(y), covered_bottom + 1) << y;
      }
      if (!grid.band()) continue;
      const ScreenTextLayout& layout = *screen_text_layout(k.cell);
      for (int j = 1; j < layout.band_lines; ++j) {
        const int y = layout.first_line_y - j * k.step;
        EXPECT_EQ(grid.row(y), grid.row(y + k.step) + 1) << y;
      }
    }
  }
}

// Other cells (a test's, say) have no layout: the linear row, and no frame to keep off.
TEST(TerminalTextGrid, OtherCellsAreLinear) {
  const TextMetrics cell{3277, 6554};
  TerminalTextGrid grid(10, 5, cell);
  EXPECT_EQ(grid.row(13107), 2);
  EXPECT_EQ(grid.row(32767), -1);
  EXPECT_EQ(grid.span({0, 30000}, 10, -1).first, 0);
  EXPECT_EQ(grid.span({0, 30000}, 10, -1).last, 9);
  EXPECT_EQ(grid.dot_row(13107), 11);
}

}  // namespace
}  // namespace platform::test
