#include "platform/screen/terminal_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/device.h"
#include "platform/printable_ascii.h"

namespace platform {
namespace {

constexpr int kDotColumns = 2;  // dots across a cell
constexpr int kDotRows = 4;     // dots down a cell
constexpr int kDotsPerCell = kDotColumns * kDotRows;
constexpr char32_t kBrailleBlank = 0x2800;
// The anchor x of a cell that holds no character: below every x a rectangle starts at.
constexpr int kNoAnchor = std::numeric_limits<int>::min();

// The bit of each dot, by dot row then dot column: dots 1 to 3 and 7 down the left column,
// 4 to 6 and 8 down the right.
constexpr std::uint8_t kDotBits[kDotRows][kDotColumns] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The number of a dot within its cell, 0 to 7, row by row.
std::size_t dot_number(int dot_x, int dot_y) {
  return static_cast<std::size_t>((dot_y % kDotRows) * kDotColumns + dot_x % kDotColumns);
}

using Range = DotRange;

// The dots first to last of n, and one more each side, on the canvas: a line's dot may sit one
// dot away from the dot of the point it stands for.
Range widened(int first, int last, int n) {
  return {std::max(first - 1, 0), std::min(last + 1, n - 1)};
}

// pixel_x in whole numbers (the same value: the product is exact either way, and shifting a
// signed number right rounds it down): a curve maps hundreds of points a statement.
int dot_column(int x, int dot_width) {
  static_assert(kNormalisedExtent == 1 << 15);
  return static_cast<int>((static_cast<long long>(x) * dot_width) >> 15);
}

// The box grown to hold the point.
TerminalCanvas::DotSource widened_by(const TerminalCanvas::DotSource& box, NormalisedPoint point) {
  return {{std::min(box.low.x, point.x), std::min(box.low.y, point.y)},
          {std::max(box.high.x, point.x), std::max(box.high.y, point.y)}};
}

// One coordinate at step i of n along a segment, from + trunc((to - from) * i / n), stepped one
// i at a time with the quotient and remainder of |to - from| / n (n > 0).
class Along {
 public:
  Along(int from, int to, int n)
      : value_(from),
        sign_(to < from ? -1 : 1),
        whole_(std::abs(to - from) / n),
        part_(std::abs(to - from) % n),
        n_(n) {}
  int value() const { return value_ + sign_ * steps_; }
  void step() {
    steps_ += whole_;
    remainder_ += part_;
    if (remainder_ >= n_) {
      ++steps_;
      remainder_ -= n_;
    }
  }

 private:
  int value_;
  int sign_;
  int whole_;
  int part_;
  int n_;
  int steps_ = 0;
  int remainder_ = 0;
};

// U+2800 to U+28FF take three bytes in UTF-8: 1110xxxx 10xxxxxx 10xxxxxx.
void append_braille(std::string& text, std::uint8_t dots) {
  const char32_t code = kBrailleBlank + dots;
  text += static_cast<char>(0xE0 | (code >> 12));
  text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  text += static_cast<char>(0x80 | (code & 0x3F));
}

}  // namespace

std::uint8_t braille_bit(int dot_column, int dot_row) {
  return kDotBits[dot_row][dot_column];
}

std::string braille_utf8(std::uint8_t dots) {
  std::string text;
  append_braille(text, dots);
  return text;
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
  rows_ = std::max(rows, 1);
  grid_ = TerminalTextGrid(columns_, rows_, kNinetyColumnCell);
  used_columns_ = columns_;
  grid_current_ = false;
  plotted_panel_ = -1;
  cells_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), {});
  anchor_x_.assign(cells_.size(), kNoAnchor);
  rows_changed_.assign(static_cast<std::size_t>(rows_), 1);
  character_columns_.assign(static_cast<std::size_t>(rows_), {});
  dot_sources_.assign(cells_.size() * kDotsPerCell, {});
  cell_sources_.assign(cells_.size(), {});
}

void TerminalCanvas::clear() {
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    if (cells_[i].dots == 0 && cells_[i].character == 0) continue;
    cells_[i] = {.shown = cells_[i].shown};
    anchor_x_[i] = kNoAnchor;
    rows_changed_[i / static_cast<std::size_t>(columns_)] = 1;
  }
  character_columns_.assign(character_columns_.size(), {});
  plotted_panel_ = -1;
}

void TerminalCanvas::draw_picture(const Picture& picture, const TextMetrics& metrics) {
  clear();
  for (const PictureItem& item : picture.items()) draw(item, metrics);
}

void TerminalCanvas::draw(const PictureItem& item, const TextMetrics& metrics) {
  if (!grid_current_ || grid_.cell().char_width != metrics.char_width ||
      grid_.cell().line_height != metrics.line_height) {
    grid_ = TerminalTextGrid(columns_, rows_, metrics);
    used_columns_ = grid_.used_columns();
    grid_current_ = true;
  }
  switch (item.kind) {
    case PictureItem::Kind::polyline:
      polyline(item.points);
      break;
    case PictureItem::Kind::text:
      text(item.points[0], item.characters, metrics);
      break;
    case PictureItem::Kind::fill:
      fill(item.points);
      break;
  }
}

void TerminalCanvas::set_dot(int dot_x, int dot_y, NormalisedPoint source) {
  if (dot_x < 0 || dot_y < 0 || dot_x >= used_columns_ * kDotColumns || dot_y >= rows_ * kDotRows)
    return;
  const std::size_t cell = index(dot_x / kDotColumns, dot_y / kDotRows);
  CanvasCell& c = cells_[cell];
  std::uint8_t bit = kDotBits[dot_y % kDotRows][dot_x % kDotColumns];
  DotSource& where = dot_sources_[cell * kDotsPerCell + dot_number(dot_x, dot_y)];
  DotSource& all = cell_sources_[cell];
  all = c.dots == 0 ? DotSource{source, source} : widened_by(all, source);
  if ((c.dots & bit) != 0) {
    where = widened_by(where, source);
    return;
  }
  where = {source, source};
  c.dots |= bit;
  c.changed = true;
  rows_changed_[static_cast<std::size_t>(dot_y / kDotRows)] = 1;
}

// Each point's dot is worked out once, for the segments on both sides of it, and a segment
// after the first leaves out its first dot: the segment before it set that dot for that point.
void TerminalCanvas::polyline(const std::vector<NormalisedPoint>& points) {
  const int dot_width = used_columns_ * kDotColumns;
  Dot previous{dot_column(points[0].x, dot_width), grid_.dot_row(points[0].y)};
  if (points.size() == 1) line(points[0], points[0], previous, previous, false);
  for (std::size_t i = 1; i < points.size(); ++i) {
    const Dot next{dot_column(points[i].x, dot_width), grid_.dot_row(points[i].y)};
    line(points[i - 1], points[i], previous, next, i > 1);
    previous = next;
  }
}

// Bresenham between the dots of the two points, both ends included. Each dot records the point
// of the segment it stands for: the major axis advances one dot a step, so step i of n is the
// point i / n of the way.
void TerminalCanvas::line(NormalisedPoint from, NormalisedPoint to, Dot from_dot, Dot to_dot,
                          bool skip_first) {
  int x0 = from_dot.x;
  int y0 = from_dot.y;
  const int x1 = to_dot.x;
  const int y1 = to_dot.y;
  int dx = std::abs(x1 - x0);
  int dy = -std::abs(y1 - y0);
  int step_x = x0 < x1 ? 1 : -1;
  int step_y = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  const int steps = std::max(dx, -dy);
  if (steps == 0) {
    set_dot(x0, y0, to);
    if (!skip_first) set_dot(x0, y0, from);
    return;
  }
  Along along_x(from.x, to.x, steps);
  Along along_y(from.y, to.y, steps);
  for (bool first = true;; first = false) {
    if (!first || !skip_first) set_dot(x0, y0, {along_x.value(), along_y.value()});
    if (x0 == x1 && y0 == y1) return;
    along_x.step();
    along_y.step();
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
  const int n = static_cast<int>(characters.size());
  const int panel = grid_.panel_at(at.y) == plotted_panel_ ? plotted_panel_ : -1;
  const int row = panel >= 0 ? grid_.label_row(panel, at.y) : grid_.row(at.y);
  const bool on_canvas = row >= 0 && row < rows_;
  const TextSpan span = grid_.span(at, n, panel);
  // Found before the erase below takes the character it continues.
  const int first = on_canvas ? continued_column(row, at, span, metrics) : span.first;
  // Opaque: characters placed earlier from inside this text's cells go first.
  erase_characters({at.x, at.y},
                   {at.x + n * metrics.char_width - 1, at.y + metrics.line_height - 1});
  if (!on_canvas) return;
  const int last = std::min(span.last, columns_ - 1);
  for (int k = 0; k < n; ++k) {
    const int column = first + k;
    if (column < span.low || column > last) continue;
    put_character(column, row, characters[static_cast<std::size_t>(k)],
                  {at.x + k * metrics.char_width, at.y});
  }
}

// A text that starts on a character drawn before it on its row, within half a character's
// width, starts in that character's cell. The line editor draws each key as the key and the
// cursor, at the cursor's place: its keys then follow one a cell at every width, as the line
// it records in the history does.
int TerminalCanvas::continued_column(int row, NormalisedPoint at, const TextSpan& span,
                                     const TextMetrics& metrics) const {
  // Only the columns that may hold characters are looked at: a row's texts are drawn again at
  // every key typed.
  const CharacterColumns& held = character_columns_[static_cast<std::size_t>(row)];
  for (int c = std::max(span.low, held.first); c <= std::min(held.last, columns_ - 1); ++c) {
    const CanvasCell& cell = cells_[index(c, row)];
    if (cell.character != 0 && cell.anchor.y == at.y &&
        2 * std::abs(cell.anchor.x - at.x) < metrics.char_width)
      return c;
  }
  return span.first;
}

// Blanks the characters whose anchors lie in the rectangle, both corners included. Rows grow as
// y falls, so those anchors are on the rows of high.y to low.y.
void TerminalCanvas::erase_characters(NormalisedPoint low, NormalisedPoint high) {
  const int first_row = std::max(grid_.row(high.y), 0);
  const int last_row = std::min(grid_.row(low.y), rows_ - 1);
  for (int r = first_row; r <= last_row; ++r) {
    const CharacterColumns& held = character_columns_[static_cast<std::size_t>(r)];
    // The anchors' x, packed a row together, are looked through first: every text erases its
    // cells, and a row of the line editor holds a character in most of its cells.
    const int* anchor_x = anchor_x_.data() + index(0, r);
    for (int c = held.first; c <= held.last; ++c) {
      if (anchor_x[c] < low.x || anchor_x[c] > high.x) continue;
      CanvasCell& cell = cells_[index(c, r)];
      NormalisedPoint a = cell.anchor;
      if (cell.character != 0 && a.y >= low.y && a.y <= high.y) {
        cell.character = 0;
        anchor_x_[index(c, r)] = kNoAnchor;
        cell.changed = true;
        rows_changed_[static_cast<std::size_t>(r)] = 1;
      }
    }
  }
}

void TerminalCanvas::put_character(int column, int row, char character, NormalisedPoint anchor) {
  CanvasCell& cell = cells_[index(column, row)];
  cell.character = character;
  cell.anchor = anchor;
  anchor_x_[index(column, row)] = character != 0 ? anchor.x : kNoAnchor;
  CharacterColumns& held = character_columns_[static_cast<std::size_t>(row)];
  held = {std::min(held.first, column), std::max(held.last, column)};
  cell.changed = true;
  rows_changed_[static_cast<std::size_t>(row)] = 1;
}

// The dots of a cell within the dot ranges whose points all lie in the box low to high. A cell
// within the ranges whose dots' points all lie in the box (the common case: a panel's erase)
// loses them at once.
void TerminalCanvas::erase_dots(std::size_t cell, int column, int row, const DotRange& dot_x,
                                const DotRange& dot_y, NormalisedPoint low, NormalisedPoint high) {
  CanvasCell& c = cells_[cell];
  const DotSource& all = cell_sources_[cell];
  if (column * kDotColumns >= dot_x.first && column * kDotColumns + kDotColumns - 1 <= dot_x.last &&
      row * kDotRows >= dot_y.first && row * kDotRows + kDotRows - 1 <= dot_y.last &&
      all.low.x >= low.x && all.low.y >= low.y && all.high.x <= high.x && all.high.y <= high.y) {
    c.dots = 0;
    c.changed = true;
    rows_changed_[static_cast<std::size_t>(row)] = 1;
    return;
  }
  for (int y = std::max(row * kDotRows, dot_y.first);
       y <= std::min(row * kDotRows + kDotRows - 1, dot_y.last); ++y) {
    for (int x = std::max(column * kDotColumns, dot_x.first);
         x <= std::min(column * kDotColumns + kDotColumns - 1, dot_x.last); ++x) {
      const std::uint8_t bit = kDotBits[y % kDotRows][x % kDotColumns];
      if ((c.dots & bit) == 0) continue;
      const DotSource& where = dot_sources_[cell * kDotsPerCell + dot_number(x, y)];
      if (where.low.x < low.x || where.low.y < low.y || where.high.x > high.x ||
          where.high.y > high.y)
        continue;
      c.dots = static_cast<std::uint8_t>(c.dots & ~bit);
      c.changed = true;
      rows_changed_[static_cast<std::size_t>(row)] = 1;
    }
  }
}

void TerminalCanvas::fill(const std::vector<NormalisedPoint>& corners) {
  // The bounding box stands for the polygon: the screen only erases rectangles.
  auto [left, right] =
      std::minmax_element(corners.begin(), corners.end(), [](auto a, auto b) { return a.x < b.x; });
  auto [bottom, top] =
      std::minmax_element(corners.begin(), corners.end(), [](auto a, auto b) { return a.y < b.y; });
  const NormalisedPoint low{left->x, bottom->y};
  const NormalisedPoint high{right->x, top->y};
  const int dot_width = used_columns_ * kDotColumns;
  const int dot_height = rows_ * kDotRows;
  plotted_panel_ = grid_.panel_erased(low, high);
  // A dot goes when every point it stands for lies inside: the frame's edges next to an erased
  // area stay, however coarse the terminal.
  const Range dot_x = widened(pixel_x(low.x, dot_width), pixel_x(high.x, dot_width), dot_width);
  const Range dot_y = widened(grid_.dot_row(high.y), grid_.dot_row(low.y), dot_height);
  for (int row = dot_y.first / kDotRows; row <= dot_y.last / kDotRows; ++row) {
    for (int column = dot_x.first / kDotColumns; column <= dot_x.last / kDotColumns; ++column) {
      const std::size_t cell = index(column, row);
      if (cells_[cell].dots != 0) erase_dots(cell, column, row, dot_x, dot_y, low, high);
    }
  }
  erase_characters(low, high);
}

std::string TerminalCanvas::row_text(int row, bool utf8) const {
  std::string text;
  for (int c = 0; c < columns_; ++c) append_cell_text(text, cells_[index(c, row)], utf8);
  return text;
}

std::string cell_text(const CanvasCell& cell, bool utf8) {
  std::string text;
  append_cell_text(text, cell, utf8);
  return text;
}

void append_cell_text(std::string& text, const CanvasCell& cell, bool utf8) {
  if (cell.character != 0) {
    text += shown_character(cell.character);
  } else if (utf8 && cell.dots != 0) {
    append_braille(text, cell.dots);
  } else {
    text += ascii_mark(cell.dots);
  }
}

}  // namespace platform
