#pragma once
// The plot area of the terminal as a sixel image, for a terminal that shows them. The image
// covers the cells from the frame's top row down to the row of the upper separator (the row
// TerminalTextGrid gives its dots), across the columns the drawing takes; the message line, the
// history and the input line below stay text. The picture is rendered as the window renders it,
// onto the whole terminal at its cell size in pixels (columns x cell width by rows x cell
// height), so that the plot area is that rendering's top rows. Each drawing call marks the rows
// of cells it can reach; a frame renders again only those rows, from the first marked to the
// last, and sends of them the cells whose pixels changed. Where the terminal shows images up to a
// largest size (which it says when asked: terminal_query.h), they go as tiles no larger, side by
// side and one under another, each a whole number of cells.

#include <optional>
#include <string>
#include <vector>

#include "platform/native_part.h"
#include "platform/render/picture.h"

namespace platform {

/// A character cell in pixels.
struct CellPixels {
  int width;
  int height;
  bool operator==(const CellPixels&) const = default;
};

/// The cell taken where the terminal tells neither by its window size nor by CSI 16 t.
inline constexpr CellPixels kDefaultCellPixels{10, 20};

/// The cell size of the terminal on fd from its window size in pixels; nullopt where the
/// terminal leaves those 0.
std::optional<CellPixels> window_cell_pixels(int fd);

/// A run of rows of cells, first to last.
struct CellRows {
  int first;
  int last;
  bool operator==(const CellRows&) const = default;
};

/// The largest image a terminal shows, in pixels; 0 where it has no limit it tells.
struct ImageLimit {
  int width = 0;
  int height = 0;
};

/// One image of the cells of rows, from first_column on across columns.
struct ImageTile {
  CellRows rows;
  int first_column;
  int columns;
  bool operator==(const ImageTile&) const = default;
};

/// The sixel image of the plot area.
class TerminalImage {
 public:
  /// An image drawn by part's sixel encoder, of cells of this size, in tiles within limit.
  TerminalImage(const NativePart& part, CellPixels cell, ImageLimit limit = {})
      : part_(&part), cell_(cell), limit_(limit) {}

  /// Lays the image out on a canvas of columns x rows cells for text of the class's cell; every
  /// row is then to be sent.
  void resize(int columns, int rows, const TextMetrics& metrics);
  /// Changes the cell size (a resize may change the font); every row is then to be sent.
  void set_cell(CellPixels cell);
  CellPixels cell() const { return cell_; }
  /// The rows the image covers: 0 to last_row().
  int last_row() const { return last_row_; }
  /// Marks every row to be sent.
  void mark_all() { marked_ = CellRows{0, last_row_}; }
  /// Marks the rows that item, drawn with the class's metrics, can reach.
  void mark(const PictureItem& item, const TextMetrics& metrics);
  /// The rows to be sent, if any; unmarks them.
  std::optional<CellRows> take_marked();
  /// The tiles that send rows: left to right, then top to bottom.
  std::vector<ImageTile> tiles(CellRows rows) const;
  /// The cells of the tile whose pixels changed since the last images (all of them after a
  /// resize, which clears the terminal), of the picture rendered with glyph metrics, as a sixel
  /// image; no bytes where none changed.
  SixelPatch image(const Picture& picture, const TextMetrics& glyph, const ImageTile& tile);

 private:
  void mark_rows(int top_y, int bottom_y);

  const NativePart* part_;
  CellPixels cell_;
  ImageLimit limit_;
  bool fresh_ = true;  // the terminal shows none of the image
  int used_columns_ = 1;
  int rows_ = 1;
  int last_row_ = 0;
  std::optional<CellRows> marked_;
};

}  // namespace platform
