// The terminal's cells: braille lines, text at its character positions, erasing, and the same cells
// whether drawn call by call or again from the picture.

#include "platform/screen/terminal_canvas.h"

#include <gtest/gtest.h>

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
// takes the widest multiple of 89 columns and a character position k cells: at 100 columns the
// message line's characters at 100 + 370 i fill columns 0 to 9 of row 45, the row under the
// upper separator's (row 44, where a line at y 3900 lies), and the line above ends at column
// 88; at 200 columns each takes two cells, the second blanked. Below 89 columns a character goes
// to the column of 409.6 units that holds its x: at 80, C and D share column 2. On the input line
// (y = 0), W at 33110 is past the right edge and cut.
TEST(TerminalCanvas, TextGoesToItsCharacterPositions) {
  const struct {
    int columns;
    std::string message_row;
    std::string input_row;
  } cases[] = {
      {80, "ABDEFGHIJ" + std::string(71, ' '), std::string(78, ' ') + "XZ"},
      {100, "ABCDEFGHIJ" + std::string(90, ' '),
       std::string(86, ' ') + "XYZ" + std::string(11, ' ')},
      {200, "A B C D E F G H I J" + std::string(181, ' '),
       std::string(172, ' ') + "X Y Z" + std::string(23, ' ')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    TerminalCanvas canvas(c.columns, 50);
    canvas.draw(line_item({{0, 3900}, {32767, 3900}}), kWide);  // dot row 176: row 44
    canvas.draw(text_item({100, 3050}, "ABCDEFGHIJ"), kWide);
    canvas.draw(text_item({32000, 0}, "XYZW"), kWide);
    const int used = c.columns == 80 ? 80 : c.columns / 89 * 89;
    EXPECT_EQ(canvas.row_text(44, true), repeated("⠉", used) + std::string(c.columns - used, ' '));
    EXPECT_EQ(canvas.row_text(45, true), c.message_row);
    EXPECT_EQ(canvas.row_text(49, true), c.input_row);
  }
}

// A text blanks the characters placed from inside its span, and the cells between its own.
TEST(TerminalCanvas, OpaqueTextReplacesWhatItsCellsHold) {
  const struct {
    int columns;
    std::string start_of_row;
  } cases[] = {
      {80, "OKEGAL SYNTX    "},  // narrow cells: an L and an A lost under their neighbours
      {100, "OKLEGAL SYNTAX  "},
      {200, "O K L E G A L   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns);
    TerminalCanvas canvas(c.columns, 50);
    canvas.draw(text_item({100, 3050}, "ILLEGAL SYNTAX"), kWide);
    canvas.draw(text_item({100, 3050}, "OK"), kWide);
    EXPECT_EQ(canvas.row_text(45, true).substr(0, 16), c.start_of_row);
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

}  // namespace
}  // namespace platform::test
