#include "platform/screen/terminal_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/device.h"
#include "platform/printable_ascii.h"

namespace platform {
namespace {

constexpr int kDotColumns = 2;  // dots across a cell
constexpr int kDotRows = 4;     // dots down a cell
constexpr char32_t kBrailleBlank = 0x2800;

// The bit of each dot, by dot row then dot column: dots 1 to 3 and 7 down the left column,
// 4 to 6 and 8 down the right.
constexpr std::uint8_t kDotBits[kDotRows][kDotColumns] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The column whose cell holds x, as a pixel column holds it: the last character of the message
// line, at 32660, stays on the screen at every width.
int nearest_column(int x, int columns) {
  return pixel_x(x, columns);
}

// The row whose lower edge is nearest y: row r spans from 32768 - (r + 1) * 32768 / rows up.
int nearest_row(int y, int rows) {
  return static_cast<int>(std::floor(
             static_cast<double>(kNormalisedExtent - y) * rows / kNormalisedExtent + 0.5)) -
         1;
}

// The first and last dot of n across the extent whose centre, (d + 1/2) * 32768 / n, is at or
// after from (at or before to).
int centre_inside_from(int from, int n) {
  return static_cast<int>(std::ceil(static_cast<double>(from) * n / kNormalisedExtent - 0.5));
}
int centre_inside_to(int to, int n) {
  return static_cast<int>(std::floor(static_cast<double>(to) * n / kNormalisedExtent - 0.5));
}

struct Range {
  int first;
  int last;
};

// How the cells take the normalised space for a class whose characters are char_width wide.
// Where the terminal has a cell for every character position, the drawing takes the widest
// whole multiple of those positions, so each character gets the same number of cells: a text
// and the line editor's characters drawn one by one then read without gaps. On a narrower
// terminal the drawing takes every cell, and a character the cell that holds its x.
struct ColumnGrid {
  int used;           // the columns the drawing takes, from the left
  int per_character;  // cells a character position takes; 0 where there are too few cells
};

ColumnGrid column_grid(int columns, int char_width) {
  if (char_width <= 0) return {columns, 0};
  const int positions = (kNormalisedExtent + char_width - 1) / char_width;
  if (columns < positions) return {columns, 0};
  const int per_character = columns / positions;
  return {per_character * positions, per_character};
}

int text_column(int x, int char_width, ColumnGrid grid) {
  if (grid.per_character == 0) return nearest_column(x, grid.used);
  return static_cast<int>(std::floor(static_cast<double>(x) / char_width)) * grid.per_character;
}

}  // namespace

std::uint8_t braille_bit(int dot_column, int dot_row) {
  return kDotBits[dot_row][dot_column];
}

std::string braille_utf8(std::uint8_t dots) {
  // U+2800 to U+28FF take three bytes: 1110xxxx 10xxxxxx 10xxxxxx.
  char32_t code = kBrailleBlank + dots;
  return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
          static_cast<char>(0x80 | (code & 0x3F))};
}

char ascii_mark(std::uint8_t dots) {
  if (dots == 0) return ' ';
  int rows_used = 0;
  bool column_used[kDotColumns] = {false, false};
  for (int r = 0; r < kDotRows; ++r) {
    bool any = false;
    for (int c = 0; c < kDotColumns; ++c) {
      if ((dots & kDotBits[r][c]) == 0) continue;
      any = true;
      column_used[c] = true;
    }
    rows_used += any ? 1 : 0;
  }
  bool both_columns = column_used[0] && column_used[1];
  if (!both_columns) return rows_used == 1 ? '.' : '|';
  if (rows_used <= 2) return '-';
  bool top_left = (dots & (kDotBits[0][0] | kDotBits[1][0])) != 0;
  bool top_right = (dots & (kDotBits[0][1] | kDotBits[1][1])) != 0;
  if (top_left && !top_right) return '\\';
  if (top_right && !top_left) return '/';
  return '+';
}

void TerminalCanvas::resize(int columns, int rows) {
  columns_ = std::max(columns, 1);
  used_columns_ = columns_;
  rows_ = std::max(rows, 1);
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
}

void TerminalCanvas::clear() {
  for (CanvasCell& c : cells_) {
    if (c.dots != 0 || c.character != 0) c = {};
  }
}

void TerminalCanvas::draw_picture(const Picture& picture, const TextMetrics& metrics) {
  clear();
  for (const PictureItem& item : picture.items()) draw(item, metrics);
}

void TerminalCanvas::draw(const PictureItem& item, const TextMetrics& metrics) {
  used_columns_ = column_grid(columns_, metrics.char_width).used;
  switch (item.kind) {
    case PictureItem::Kind::polyline:
      if (item.points.size() == 1) line(item.points[0], item.points[0]);
      for (std::size_t i = 1; i < item.points.size(); ++i) line(item.points[i - 1], item.points[i]);
      break;
    case PictureItem::Kind::text:
      text(item.points[0], item.characters, metrics);
      break;
    case PictureItem::Kind::fill:
      fill(item.points);
      break;
  }
}

void TerminalCanvas::set_dot(int dot_x, int dot_y) {
  if (dot_x < 0 || dot_y < 0 || dot_x >= used_columns_ * kDotColumns || dot_y >= rows_ * kDotRows)
    return;
  CanvasCell& c = cells_[index(dot_x / kDotColumns, dot_y / kDotRows)];
  std::uint8_t bit = kDotBits[dot_y % kDotRows][dot_x % kDotColumns];
  if ((c.dots & bit) != 0) return;
  c.dots |= bit;
  c.changed = true;
}

// Bresenham between the dots of the two points, both ends included.
void TerminalCanvas::line(NormalisedPoint from, NormalisedPoint to) {
  int x0 = pixel_x(from.x, used_columns_ * kDotColumns);
  int y0 = pixel_y(from.y, rows_ * kDotRows);
  int x1 = pixel_x(to.x, used_columns_ * kDotColumns);
  int y1 = pixel_y(to.y, rows_ * kDotRows);
  int dx = std::abs(x1 - x0);
  int dy = -std::abs(y1 - y0);
  int step_x = x0 < x1 ? 1 : -1;
  int step_y = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    set_dot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y0 += step_y;
    }
  }
}

void TerminalCanvas::text(NormalisedPoint at, const std::string& characters,
                          const TextMetrics& metrics) {
  const ColumnGrid grid = column_grid(columns_, metrics.char_width);
  // Opaque: characters placed earlier from inside this text's cells go first.
  int n = static_cast<int>(characters.size());
  int right = at.x + n * metrics.char_width;
  int top = at.y + metrics.line_height;
  Range rows{std::max(nearest_row(top, rows_), 0), std::min(nearest_row(at.y, rows_), rows_ - 1)};
  erase_characters({at.x, at.y}, {right - 1, top - 1}, rows.first, rows.last);
  int row = nearest_row(at.y, rows_);
  if (row < 0 || row >= rows_) return;
  int previous = used_columns_;
  for (int k = 0; k < n; ++k) {
    NormalisedPoint anchor{at.x + k * metrics.char_width, at.y};
    int column = text_column(anchor.x, metrics.char_width, grid);
    // Where a character takes more than one cell, or cells are narrower than characters, the
    // cells skipped between two characters are blanked as part of the text, so that it stays
    // opaque and readable.
    for (int gap = std::max(previous + 1, 0); gap < std::min(column, used_columns_); ++gap) {
      put_character(gap, row, ' ', {gap * kNormalisedExtent / used_columns_, at.y});
    }
    previous = column;
    if (column >= 0 && column < used_columns_)
      put_character(column, row, characters[static_cast<std::size_t>(k)], anchor);
  }
}

// Blanks the characters of the rows whose anchors lie in the rectangle, both corners included.
void TerminalCanvas::erase_characters(NormalisedPoint low, NormalisedPoint high, int first_row,
                                      int last_row) {
  for (int r = first_row; r <= last_row; ++r) {
    for (int c = 0; c < columns_; ++c) {
      CanvasCell& cell = cells_[index(c, r)];
      NormalisedPoint a = cell.anchor;
      if (cell.character != 0 && a.x >= low.x && a.x <= high.x && a.y >= low.y && a.y <= high.y) {
        cell.character = 0;
        cell.changed = true;
      }
    }
  }
}

void TerminalCanvas::put_character(int column, int row, char character, NormalisedPoint anchor) {
  CanvasCell& cell = cells_[index(column, row)];
  cell.character = character;
  cell.anchor = anchor;
  cell.changed = true;
}

void TerminalCanvas::fill(const std::vector<NormalisedPoint>& corners) {
  // The bounding box stands for the polygon: the screen only erases rectangles.
  auto [left, right] =
      std::minmax_element(corners.begin(), corners.end(), [](auto a, auto b) { return a.x < b.x; });
  auto [bottom, top] =
      std::minmax_element(corners.begin(), corners.end(), [](auto a, auto b) { return a.y < b.y; });
  const int dot_width = used_columns_ * kDotColumns;
  const int dot_height = rows_ * kDotRows;
  // The dots whose centres lie inside: a dot only touched at the edge keeps what it shows (a
  // border next to an erased area stays however coarse the terminal).
  Range dot_x{std::max(centre_inside_from(left->x, dot_width), 0),
              std::min(centre_inside_to(right->x, dot_width), dot_width - 1)};
  Range dot_y{std::max(centre_inside_from(kNormalisedMax - top->y, dot_height), 0),
              std::min(centre_inside_to(kNormalisedMax - bottom->y, dot_height), dot_height - 1)};
  for (int y = dot_y.first; y <= dot_y.last; ++y) {
    for (int x = dot_x.first; x <= dot_x.last; ++x) {
      CanvasCell& c = cells_[index(x / kDotColumns, y / kDotRows)];
      std::uint8_t bit = kDotBits[y % kDotRows][x % kDotColumns];
      if ((c.dots & bit) == 0) continue;
      c.dots = static_cast<std::uint8_t>(c.dots & ~bit);
      c.changed = true;
    }
  }
  Range rows{std::max(nearest_row(top->y, rows_), 0),
             std::min(nearest_row(bottom->y, rows_), rows_ - 1)};
  erase_characters({left->x, bottom->y}, {right->x, top->y}, rows.first, rows.last);
}

std::string TerminalCanvas::row_text(int row, bool utf8) const {
  std::string text;
  for (int c = 0; c < columns_; ++c) text += cell_text(cells_[index(c, row)], utf8);
  return text;
}

std::string cell_text(const CanvasCell& cell, bool utf8) {
  if (cell.character != 0) return std::string(1, shown_character(cell.character));
  if (utf8 && cell.dots != 0) return braille_utf8(cell.dots);
  return std::string(1, ascii_mark(cell.dots));
}

}  // namespace platform
