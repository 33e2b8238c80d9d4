#pragma once
// The graphics screen as a grid of terminal cells. Lines are braille dots, 2 x 4 a cell (dot
// bits as in U+2800 to U+28FF), drawn with Bresenham between the dots of their points; text is
// opaque, one character a cell, at the rows and columns of a TerminalTextGrid
// (terminal_text_grid.h, which also gives the dots' mapping). A text drawn in a panel's band
// after that panel's erase (the display erases a panel, then plots it) is that panel's label. A
// text that starts within half a character of a character already on its row starts in that
// character's cell, so that the line editor's keys, each drawn with the cursor at the cursor's
// place, follow one a cell. Each dot keeps the box of the points of the lines it stands for; a fill
// erases the dots whose box lies inside its rectangle, and the characters placed from inside it. So
// an erase never takes a dot of a line that lies outside it, as the frame's edges do beside the
// areas the display erases, however coarse the terminal. Drawing a picture item by item and drawing
// it again from its pruned Picture (a resize) give the same cells, but where a dot lit by two lines
// outlived a fill that dropped one of them: its box still holds the dropped line's points.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/picture.h"
#include "platform/screen/terminal_text_grid.h"

namespace platform {

/// One terminal cell.
struct CanvasCell {
  std::uint8_t dots = 0;     ///< braille dot bits (bit 0 dot 1 ... bit 7 dot 8)
  char character = 0;        ///< a character drawn here (0 for none): shown instead of the dots
  NormalisedPoint anchor{};  ///< where the character was placed, for erasing
  bool changed = true;       ///< changed since last put on the terminal
  int shown = ' ';           ///< what the terminal shows in the cell, as cell_look gives it
};

/// What a cell shows, as one number: its character, else 0x100 plus its dots, else a space.
inline int cell_look(const CanvasCell& cell) {
  if (cell.character != 0) return static_cast<unsigned char>(cell.character);
  return cell.dots != 0 ? 0x100 + cell.dots : ' ';
}

/// A run of dots along one axis, first to last.
struct DotRange {
  int first;
  int last;
};

/// The cells of the graphics screen.
class TerminalCanvas {
 public:
  /// A canvas of columns x rows cells (at least 1 x 1), blank.
  TerminalCanvas(int columns, int rows) { resize(columns, rows); }

  /// Changes the size; all cells blank, on a terminal taken to be blank.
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
  void mark_shown(int column, int row) {
    CanvasCell& cell = cells_[index(column, row)];
    cell.changed = false;
    cell.shown = cell_look(cell);
  }
  /// Whether some cell of the row has changed since the row was last marked shown.
  bool row_changed(int row) const { return rows_changed_[static_cast<std::size_t>(row)] != 0; }
  /// Marks the row as put on the terminal (its cells are marked one by one).
  void mark_row_shown(int row) { rows_changed_[static_cast<std::size_t>(row)] = 0; }
  /// One row as text: braille dots as UTF-8 (utf8) or ASCII marks, characters as themselves.
  std::string row_text(int row, bool utf8) const;

 private:
  std::size_t index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

 public:
  /// Where the lines of a dot lie: the box of their points that it stands for.
  struct DotSource {
    NormalisedPoint low{};
    NormalisedPoint high{};
  };

 private:
  void set_dot(int dot_x, int dot_y, NormalisedPoint source);
  struct Dot {
    int x;
    int y;
  };
  void polyline(const std::vector<NormalisedPoint>& points);
  void line(NormalisedPoint from, NormalisedPoint to, Dot from_dot, Dot to_dot, bool skip_first);
  void text(NormalisedPoint at, const std::string& characters, const TextMetrics& metrics);
  int continued_column(int row, NormalisedPoint at, const TextSpan& span,
                       const TextMetrics& metrics) const;
  void fill(const std::vector<NormalisedPoint>& corners);
  void erase_dots(std::size_t cell, int column, int row, const DotRange& dot_x,
                  const DotRange& dot_y, NormalisedPoint low, NormalisedPoint high);
  void put_character(int column, int row, char character, NormalisedPoint anchor);
  void erase_characters(NormalisedPoint low, NormalisedPoint high);

  int columns_ = 1;
  int used_columns_ = 1;  // the columns the drawing takes, from the left
  int rows_ = 1;
  TerminalTextGrid grid_{1, 1, kNinetyColumnCell};  // of the metrics of the last item drawn
  int plotted_panel_ = -1;     // the panel whose erase came last: texts in its band are its labels
  bool grid_current_ = false;  // grid_ is of this size
  std::vector<CanvasCell> cells_;
  std::vector<int> anchor_x_;  // one a cell: its character's anchor x, or none (erase_characters)
  std::vector<unsigned char> rows_changed_;  // one a row: some cell of it changed
  /// The columns of a row that may hold characters (none: first past last).
  struct CharacterColumns {
    int first = 1 << 30;
    int last = -1;
  };
  std::vector<CharacterColumns> character_columns_;  // one a row, since the last clear
  std::vector<DotSource> dot_sources_;               // eight a cell, row by row
  std::vector<DotSource> cell_sources_;              // a cell's: holds its dots' boxes
};

/// What a cell shows: its character (printable ASCII, else "?"), else its dots as braille in
/// UTF-8 (utf8) or as an ASCII mark, else a space.
std::string cell_text(const CanvasCell& cell, bool utf8);
/// Appends what the cell shows (as cell_text gives it) to text.
void append_cell_text(std::string& text, const CanvasCell& cell, bool utf8);

/// The bit of the braille dot at (dot column 0 or 1, dot row 0 to 3) of a cell.
std::uint8_t braille_bit(int dot_column, int dot_row);

/// The UTF-8 text of the braille character with these dots (U+2800 + dots).
std::string braille_utf8(std::uint8_t dots);

/// A plain ASCII mark for a cell with these dots, where braille cannot be shown: ' ' for none,
/// '-' flat, '|' upright, '/' or '\\' slanting, '.' a dot, '+' anything else.
char ascii_mark(std::uint8_t dots);

}  // namespace platform
