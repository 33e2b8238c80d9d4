#pragma once
// The graphics screen as a grid of terminal cells. Lines are braille dots, 2 x 4 a cell (dot
// bits as in U+2800 to U+28FF), drawn with Bresenham between the dots of their points; text is
// opaque (a cell skipped between two characters is blanked). A fill erases the dots whose
// centres lie inside the rectangle and the characters placed from inside it. Drawing a picture
// item by item and drawing it again from its pruned Picture (a resize) give the same cells, but
// for the dots of a dropped line that lie just past the edge of the fill that dropped it.
//
// The character positions of the class are n = ceil(32768 / char_width) across (89 or 80).
// With at least n columns the drawing takes the first k * n of them, k = columns / n, and the
// character at x goes to column k * floor(x / char_width): every character takes k cells, so
// texts, and the line editor's characters drawn one by one, read without gaps. With fewer, the
// drawing takes every column and a character the column that holds its x,
// floor(x * columns / 32768). Normalised x maps onto the dot columns of the drawing as
// pixel_x(x, 2 * used columns) and y onto the dot rows as pixel_y(y, 4 * rows)
// (platform/device.h); a character goes to the row whose lower edge is nearest its y.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/picture.h"

namespace platform {

/// One terminal cell.
struct CanvasCell {
  std::uint8_t dots = 0;     ///< braille dot bits (bit 0 dot 1 ... bit 7 dot 8)
  char character = 0;        ///< a character drawn here (0 for none): shown instead of the dots
  NormalisedPoint anchor{};  ///< where the character was placed, for erasing
  bool changed = true;       ///< not yet put on the terminal
};

/// The cells of the graphics screen.
class TerminalCanvas {
 public:
  /// A canvas of columns x rows cells (at least 1 x 1), blank.
  TerminalCanvas(int columns, int rows) { resize(columns, rows); }

  /// Changes the size; all cells blank and changed.
  void resize(int columns, int rows);
  /// Blanks every cell.
  void clear();
  /// Draws one item of a picture.
  void draw(const PictureItem& item, const TextMetrics& metrics);
  /// Blanks the canvas and draws every item of the picture.
  void draw_picture(const Picture& picture, const TextMetrics& metrics);

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  /// The cell at (column, row), both in range.
  const CanvasCell& cell(int column, int row) const { return cells_[index(column, row)]; }
  /// Marks the cell as put on the terminal.
  void mark_shown(int column, int row) { cells_[index(column, row)].changed = false; }
  /// One row as text: braille dots as UTF-8 (utf8) or ASCII marks, characters as themselves.
  std::string row_text(int row, bool utf8) const;

 private:
  std::size_t index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }
  void set_dot(int dot_x, int dot_y);
  void line(NormalisedPoint from, NormalisedPoint to);
  void text(NormalisedPoint at, const std::string& characters, const TextMetrics& metrics);
  void fill(const std::vector<NormalisedPoint>& corners);
  void put_character(int column, int row, char character, NormalisedPoint anchor);
  void erase_characters(NormalisedPoint low, NormalisedPoint high, int first_row, int last_row);

  int columns_ = 1;
  int used_columns_ = 1;  // the columns the drawing takes, from the left
  int rows_ = 1;
  std::vector<CanvasCell> cells_;
};

/// What a cell shows: its character (printable ASCII, else "?"), else its dots as braille in
/// UTF-8 (utf8) or as an ASCII mark, else a space.
std::string cell_text(const CanvasCell& cell, bool utf8);

/// The bit of the braille dot at (dot column 0 or 1, dot row 0 to 3) of a cell.
std::uint8_t braille_bit(int dot_column, int dot_row);

/// The UTF-8 text of the braille character with these dots (U+2800 + dots).
std::string braille_utf8(std::uint8_t dots);

/// A plain ASCII mark for a cell with these dots, where braille cannot be shown: ' ' for none,
/// '-' flat, '|' upright, '/' or '\\' slanting, '.' a dot, '+' anything else.
char ascii_mark(std::uint8_t dots);

}  // namespace platform
