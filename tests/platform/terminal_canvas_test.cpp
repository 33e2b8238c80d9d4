// The terminal's cells: braille lines, text at its character positions, erasing, and the same cells
// whether drawn call by call or again from the picture.

#include "platform/screen/terminal_canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace platform::test {
namespace {

constexpr TextMetrics kWide{370, 750};

PictureItem line_item(std::vector<NormalisedPoint> points) {
  return {PictureItem::Kind::polyline, std::move(points), {}};
}
PictureItem text_item(NormalisedPoint at, std::string characters) {
  return {PictureItem::Kind::text, {at}, std::move(characters)};
}
PictureItem fill_item(int x1, int y1, int x2, int y2) {
  return {PictureItem::Kind::fill, {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}}, {}};
}

std::vector<std::string> rows_of(const TerminalCanvas& canvas, bool utf8 = true) {
  std::vector<std::string> rows;
  for (int r = 0; r < canvas.rows(); ++r) rows.push_back(canvas.row_text(r, utf8));
  return rows;
}

// 10 x 5 cells are 20 x 20 dots of 1638.4 units; the first dot row is y = 32767.
TEST(TerminalCanvas, ShortLinesAsBraille) {
  const struct {
    const char* name;
    std::vector<NormalisedPoint> points;
    std::vector<std::string> rows;
  } cases[] = {
      // Dots 0 to 3 of the top dot row: U+2809 (dots 1 and 4) in the first two cells.
      {"horizontal",
       {{0, 32767}, {6553, 32767}},
       {"⠉⠉        ", "          ", "          ", "          ", "          "}},
      // Dot rows 0 to 7 of the left dot column: U+2847 (dots 1, 2, 3 and 7) in two cells.
      {"vertical",
       {{0, 32767}, {0, 20767}},
       {"⡇         ", "⡇         ", "          ", "          ", "          "}},
      // Dots (0,0) to (3,3): U+2811 (dots 1, 5) and U+2884 (dots 3, 8).
      {"diagonal",
       {{0, 32767}, {6553, 32767 - 6553}},
       {"⠑⢄        ", "          ", "          ", "          ", "          "}},
      // The bottom right dot only: U+2880 (dot 8).
      {"last dot",
       {{32767, 0}, {32767, 0}},
       {"          ", "          ", "          ", "          ", "         ⢀"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalCanvas canvas(10, 5);
    canvas.draw(line_item(c.points), kWide);
    EXPECT_EQ(rows_of(canvas), c.rows);
  }
}

TEST(TerminalCanvas, LinesOffTheCanvasAreClipped) {
  TerminalCanvas canvas(10, 5);
  canvas.draw(line_item({{-32768, 32767}, {32767, 32767}}), kWide);
  canvas.draw(line_item({{-32768, -32768}, {-100, -100}}), kWide);
  EXPECT_EQ(canvas.row_text(0, true), "⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉");
  EXPECT_EQ(canvas.row_text(4, true), "          ");
}

std::string repeated(const std::string& text, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += text;
  return all;
}

// The 90-column class has 89 character positions of 370 units. From 89 columns on, the drawing
// takes the widest multiple of 89 columns and a text starts at column k times its character
// position; below 89 columns at the column of 409.6 units that holds its x. Its characters
// follow one a cell at every width. The message line (row 45, under the upper separator's row
// 44, where a line at y 3900 lies) keeps off the frame's first column and may reach the
// terminal's last; the input line (y = 0) is cut at the last column the drawing takes.
TEST(TerminalCanvas, TextGoesToItsCharacterPositions) {
  const struct {
    int columns;
    std::string input_row;
  } cases[] = {
      {80, std::string(78, ' ') + "XY"},
      {100, std::string(86, ' ') + "XYZ" + std::string(11, ' ')},
      {200, std::string(172, ' ') + "XYZW" + std::string(24, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    TerminalCanvas canvas(c.columns, 50);
    canvas.draw(line_item({{0, 3900}, {32767, 3900}}), kWide);  // dot row 176: row 44
    canvas.draw(text_item({100, 3050}, "ABCDEFGHIJ"), kWide);
    canvas.draw(text_item({32000, 0}, "XYZW"), kWide);
    const int used = c.columns == 80 ? 80 : c.columns / 89 * 89;
    EXPECT_EQ(canvas.row_text(44, true), repeated("⠉", used) + std::string(c.columns - used, ' '));
    EXPECT_EQ(canvas.row_text(45, true), " ABCDEFGHIJ" + std::string(c.columns - 11, ' '));
    EXPECT_EQ(canvas.row_text(49, true), c.input_row);
  }
}

// A text blanks the characters placed from inside its span; one that starts on an earlier
// character (the line editor's key and cursor, drawn at the cursor) continues it cell by cell.
TEST(TerminalCanvas, OpaqueTextReplacesWhatItsCellsHold) {
  for (int columns : {80, 89, 100, 178, 200}) {
    SCOPED_TRACE(columns);
    TerminalCanvas canvas(columns, 50);
    canvas.draw(text_item({100, 3050}, "ILLEGAL SYNTAX"), kWide);
    canvas.draw(text_item({100, 3050}, "OK"), kWide);
    EXPECT_EQ(canvas.row_text(45, true).substr(0, 16), " OKLEGAL SYNTAX ");
    // B=A typed, then a backspace: each key at the cursor's x (0, 416, 786, back to 786), the
    // first character 46 units wider.
    for (auto [x, keys] : std::vector<std::pair<int, std::string>>{
             {0, "B_"}, {416, "=_"}, {786, "A_"}, {786, "_ "}}) {
      canvas.draw(text_item({x, 0}, keys), kWide);
    }
    EXPECT_EQ(canvas.row_text(49, true).substr(0, 5), "B=_  ");
  }
}

// A fill clears the dots and the characters placed inside it.
TEST(TerminalCanvas, FillErasesDotsAndCharacters) {
  TerminalCanvas canvas(10, 5);
  canvas.draw(line_item({{0, 32767}, {32767, 32767}}), kWide);
  canvas.draw(line_item({{0, 0}, {32767, 0}}), kWide);
  canvas.draw(text_item({0, 13107}, "ABCDEFGHIJ"), {3277, 6554});  // row 2
  // x 1639 to 16383 touches dots 1 to 9, cells 0 (right dots) to 4; y from 6554 up covers the
  // top row and the text, not the bottom line.
  canvas.draw(fill_item(1639, 6554, 16383, 32767), kWide);
  EXPECT_EQ(rows_of(canvas), (std::vector<std::string>{"⠁    ⠉⠉⠉⠉⠉", "          ", "A    FGHIJ",
                                                       "          ", "⣀⣀⣀⣀⣀⣀⣀⣀⣀⣀"}));
}

// A dot is erased when the points of the lines it stands for are inside, wherever its centre
// lies: a line at y 32000 takes the top dot row (centre 31948.8) and stays under a fill up to
// 31999; the frame's top edge, at 32767, stays under the plot area's erase up to 32600.
TEST(TerminalCanvas, FillKeepsTheDotsOfLinesOutsideIt) {
  const struct {
    int line_y;
    int fill_top;
    std::string row;
  } cases[] = {{32000, 31999, "⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉"},
               {32000, 32000, "          "},
               {32767, 32600, "⠉⠉⠉⠉⠉⠉⠉⠉⠉⠉"},
               {32767, 32767, "          "}};
  for (const auto& c : cases) {
    TerminalCanvas canvas(10, 5);
    canvas.draw(line_item({{0, c.line_y}, {32767, c.line_y}}), kWide);
    canvas.draw(fill_item(0, 0, 32767, c.fill_top), kWide);
    EXPECT_EQ(canvas.row_text(0, true), c.row) << c.line_y << " " << c.fill_top;
  }
}

// A slanting line's dots stand for the points along it: a fill of the half left of x 16384
// takes the dots of that half, dots 0 to 9 of the diagonal, and leaves 10 to 19.
TEST(TerminalCanvas, FillTakesThePartOfASlantingLineInsideIt) {
  TerminalCanvas canvas(10, 5);
  canvas.draw(line_item({{0, 32767}, {32767, 0}}), kWide);
  canvas.draw(fill_item(0, 0, 16383, 32767), kWide);
  EXPECT_EQ(rows_of(canvas), (std::vector<std::string>{"          ", "          ", "     ⢄    ",
                                                       "      ⠑⢄  ", "        ⠑⢄"}));
}

// The screen after a run of calls, drawn call by call, is the screen drawn again from the
// pruned picture of those calls (what a resize does).
TEST(TerminalCanvas, RedrawFromThePictureGivesTheSameCells) {
  Picture picture;
  TerminalCanvas live(100, 50);
  auto call = [&](const PictureItem& item) {
    switch (item.kind) {
      case PictureItem::Kind::polyline:
        picture.polyline(item.points);
        break;
      case PictureItem::Kind::text:
        picture.text(item.points[0], item.characters, kWide);
        break;
      case PictureItem::Kind::fill:
        picture.fill(item.points);
        break;
    }
    live.draw(item, kWide);
  };
  call(line_item({{0, 2850}, {32767, 2850}}));
  call(line_item({{0, 3900}, {32767, 3900}}));
  call(text_item({100, 3050}, std::string(89, ' ')));
  for (int pass = 0; pass < 3; ++pass) {
    call(fill_item(200, 5000, 32600, 13500));
    call(line_item({{4000, 13400}, {4000, 5000}, {29600, 5000}}));
    call(text_item({3060, 12650}, pass == 1 ? "-1" : " 1"));
    call(text_item({2000, 8825}, "A"));
    std::vector<NormalisedPoint> curve;
    for (int i = 0; i < 256; ++i)
      curve.push_back({4000 + 100 * i, 5000 + (i * (37 + pass)) % 8400});
    call(line_item(curve));
    call(text_item({100, 3050}, pass == 2 ? "ILLEGAL SYNTAX" : "working"));
    call(fill_item(250, 4100, 1390, 4810));  // touches the A panel's dots, erases nothing else
  }
  TerminalCanvas again(100, 50);
  again.draw_picture(picture, kWide);
  EXPECT_LT(picture.items().size(), 16u);
  EXPECT_EQ(rows_of(again), rows_of(live));
}

TEST(TerminalCanvas, AsciiMarksWithoutBraille) {
  const struct {
    std::uint8_t dots;
    char mark;
  } cases[] = {
      {0x00, ' '}, {0x01, '.'},  {0x09, '-'}, {0xC0, '-'}, {0x47, '|'},
      {0xB8, '|'}, {0xA3, '\\'}, {0x54, '/'}, {0xFF, '+'},
  };
  for (const auto& c : cases) EXPECT_EQ(ascii_mark(c.dots), c.mark) << int(c.dots);
  TerminalCanvas canvas(10, 5);
  canvas.draw(line_item({{0, 32767}, {6553, 32767}}), kWide);
  EXPECT_EQ(canvas.row_text(0, false), "--        ");
}

TEST(TerminalCanvas, BrailleCodes) {
  EXPECT_EQ(braille_utf8(0x00), "\u2800");
  EXPECT_EQ(braille_utf8(0x47), "\u2847");
  EXPECT_EQ(braille_utf8(0xFF), "\u28FF");
  EXPECT_EQ(braille_bit(0, 3), 0x40);  // dot 7
  EXPECT_EQ(braille_bit(1, 0), 0x08);  // dot 4
}

namespace panels {

// The display's drawing of the screen and its panels, as the trace shows its calls.
struct ScreenClass {
  const char* name;
  TextMetrics cell;
  int bases[3];  // A, B, C
  int height;
  int pitch;
  int upper_separator, lower_separator;
  NormalisedPoint message;
  int message_length;
  bool centre_zero;      // "0" under A's centre tick
  int older_y, newer_y;  // the history lines
};

// clang-format off
constexpr ScreenClass kClasses[] = {
    {"90-column", {370, 750}, {5000, 14200, 23400}, 8400, 750, 3900, 2850, {100, 3050}, 89, true,
     1750, 900},
    {"80-column", {410, 1600}, {7600, 15900, 24200}, 7900, 1600, 7300, 5400, {200, 5600}, 79,
     false, 3300, 1700},
};
// clang-format on

void draw_frame(TerminalCanvas& canvas, const ScreenClass& k) {
  canvas.draw(line_item({{0, k.lower_separator}, {32767, k.lower_separator}}), k.cell);
  canvas.draw(line_item({{0, k.upper_separator}, {32767, k.upper_separator}}), k.cell);
  canvas.draw(
      line_item({{0, k.lower_separator}, {0, 32767}, {32767, 32767}, {32767, k.lower_separator}}),
      k.cell);
  canvas.draw(text_item(k.message, std::string(static_cast<std::size_t>(k.message_length), ' ')),
              k.cell);
}

// plot_panel of a sine from -1 to 1, with its name, its value labels and, for A in the 90-column
// class, the "0" under the centre tick when zero is asked for.
void draw_panel(TerminalCanvas& canvas, const ScreenClass& k, int panel, bool zero) {
  const int b = k.bases[panel];
  const int h = k.height;
  const int w = k.cell.char_width;
  canvas.draw(fill_item(200, b, 32600, b + h + 100), k.cell);
  canvas.draw(line_item({{4000, b + h}, {4000, b}, {29600, b}}), k.cell);
  canvas.draw(text_item({2000, b + h / 2 - k.pitch / 2}, std::string(1, "ABC"[panel])), k.cell);
  if (zero) canvas.draw(text_item({16800 - w / 4, b - k.pitch - 60}, "0"), k.cell);
  canvas.draw(line_item({{16800, b}, {16800, b + 400}}), k.cell);
  canvas.draw(text_item({3800 - 2 * w, b + k.pitch / 4}, "-1"), k.cell);
  canvas.draw(text_item({3800 - 2 * w, b + h - k.pitch}, " 1"), k.cell);
  std::vector<NormalisedPoint> curve;
  for (int i = 0; i < 256; ++i) {
    const double v = std::sin(2 * 3.14159265 * (i - 128) / 256);
    curve.push_back({4000 + 100 * i, b + static_cast<int>((v + 1) / 2 * h)});
  }
  canvas.draw(line_item(curve), k.cell);
}

// The rows in which two canvases differ.
std::vector<int> rows_changed(const TerminalCanvas& a, const TerminalCanvas& b) {
  std::vector<int> rows;
  for (int r = 0; r < a.rows(); ++r)
    if (a.row_text(r, true) != b.row_text(r, true)) rows.push_back(r);
  return rows;
}

// The rows of a canvas of `rows` rows that a band of y from low to high touches: row r spans
// 32768 (rows - r - 1) / rows to 32768 (rows - r) / rows.
bool touches(int row, int rows, int low, int high) {
  const double bottom = 32768.0 * (rows - row - 1) / rows;
  const double top = 32768.0 * (rows - row) / rows;
  return top > low && bottom <= high;
}

int row_holding(const TerminalCanvas& canvas, const std::string& text) {
  for (int r = 0; r < canvas.rows(); ++r)
    if (canvas.row_text(r, false).find(text) != std::string::npos) return r;
  return -1;
}

}  // namespace panels

// At every height from 24 to 100 rows, in both classes, the message line, the history lines and
// the input line each have a row, under the upper separator's; where the rows under it leave
// room for all five, the lower separator shows on a row of its own too, between the message
// line and the history.
TEST(TerminalCanvas, SeparatorsMessageAndHistoryRowsAtEveryHeight) {
  using namespace panels;
  for (const ScreenClass& k : kClasses) {
    const int columns = k.message_length == 89 ? 89 : 80;
    for (int rows = 24; rows <= 100; ++rows) {
      SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(rows) + " rows");
      TerminalCanvas canvas(columns, rows);
      draw_frame(canvas, k);
      canvas.draw(
          text_item(k.message, std::string(static_cast<std::size_t>(k.message_length), 'M')),
          k.cell);
      canvas.draw(text_item({0, k.older_y}, "OLDER"), k.cell);
      canvas.draw(text_item({0, k.newer_y}, "NEWER"), k.cell);
      canvas.draw(text_item({0, 0}, "_"), k.cell);
      // The separators' rows: those below the top row with dots in the middle column.
      std::vector<int> separators;
      for (int r = 1; r < rows; ++r)
        if (canvas.row_text(r, false)[static_cast<std::size_t>(columns / 2)] != ' ' &&
            canvas.row_text(r, false).find('M') == std::string::npos &&
            canvas.row_text(r, false).find('_') == std::string::npos)
          separators.push_back(r);
      ASSERT_FALSE(separators.empty());
      const int upper = separators.front();
      const int message = row_holding(canvas, "MMMM");
      const int older = row_holding(canvas, "OLDER");
      const int newer = row_holding(canvas, "NEWER");
      EXPECT_GT(message, upper);
      EXPECT_EQ(row_holding(canvas, "_"), rows - 1);
      if (rows - 1 < upper + 5) continue;
      ASSERT_EQ(separators.size(), 2u);
      EXPECT_GT(separators[1], message);
      EXPECT_GT(older, separators[1]);
      EXPECT_GT(newer, older);
      EXPECT_GT(rows - 1, newer);
    }
  }
}

// At every height from 24 to 100 rows, 80, 89 and 200 columns wide (scaled, one cell a
// character position, two cells a position), in both classes, each panel's curve, axes and
// labels keep to rows of their own: rows its band touches, never the frame's top row, the
// upper separator's or another panel's, with a row between two panels. The labels read whole,
// the value labels in the cells left of the axis; the "0" under A's centre tick lies below A's
// rows where the separator leaves one.
TEST(TerminalCanvas, PanelsKeepToTheirRowsAtEverySize) {
  using namespace panels;
  for (const ScreenClass& k : kClasses) {
    for (int columns : {80, 89, 200}) {
      for (int rows = 24; rows <= 100; ++rows) {
        SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(columns) + " x " +
                     std::to_string(rows));
        TerminalCanvas frame(columns, rows);
        draw_frame(frame, k);
        int upper_row = 1;  // the upper separator's: the first row below the top with dots
        while (upper_row < rows && frame.row_text(upper_row, false)[columns / 2] == ' ')
          ++upper_row;
        std::vector<int> first(3), last(3);
        for (int panel = 0; panel < 3; ++panel) {
          TerminalCanvas canvas(columns, rows);
          draw_frame(canvas, k);
          draw_panel(canvas, k, panel, false);
          const std::vector<int> changed = rows_changed(frame, canvas);
          ASSERT_FALSE(changed.empty());
          first[panel] = changed.front();
          last[panel] = changed.back();
          for (int r : changed) {
            EXPECT_TRUE(touches(r, rows, k.bases[panel], k.bases[panel] + k.height)) << r;
          }
          EXPECT_GT(first[panel], 0);
          EXPECT_LT(last[panel], upper_row);
          const int name_row = row_holding(canvas, std::string(1, "ABC"[panel]));
          EXPECT_GE(name_row, first[panel]);
          EXPECT_LE(name_row, last[panel]);
          for (const std::string label : {"-1", " 1"}) {
            const int r = row_holding(canvas, label);
            ASSERT_GE(r, first[panel]) << label;
            ASSERT_LE(r, last[panel]) << label;
            // The axis is the first cell right of the label with dots in it.
            const std::string row = canvas.row_text(r, false);
            const std::size_t end = row.find(label) + 2;
            ASSERT_LT(end, row.size());
            EXPECT_NE(row[end], ' ') << label << " in " << row;
          }
        }
        EXPECT_LT(last[2] + 1, first[1]);
        EXPECT_LT(last[1] + 1, first[0]);
        if (!k.centre_zero) continue;
        TerminalCanvas canvas(columns, rows);
        draw_frame(canvas, k);
        draw_panel(canvas, k, 0, true);
        const int zero_row = row_holding(canvas, "0");
        EXPECT_GT(zero_row, last[0] - (upper_row == last[0] + 1 ? 1 : 0));
        EXPECT_LT(zero_row, upper_row + (upper_row == last[0] + 1 ? 1 : 0));
      }
    }
  }
}

}  // namespace
}  // namespace platform::test
