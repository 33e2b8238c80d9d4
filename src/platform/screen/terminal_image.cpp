#include "platform/screen/terminal_image.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "platform/screen/terminal_text_grid.h"

namespace platform {
namespace {

// Lines are a pixel wide, and glyphs overhang their cells a little: a mark reaches this many
// pixels past the points of its item.
constexpr int kMarkReachPx = 2;

}  // namespace

std::optional<CellPixels> window_cell_pixels(int fd) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0 ||
      size.ws_xpixel == 0 || size.ws_ypixel == 0) {
    return std::nullopt;
  }
  const CellPixels cell{size.ws_xpixel / size.ws_col, size.ws_ypixel / size.ws_row};
  if (cell.width <= 0 || cell.height <= 0) return std::nullopt;
  return cell;
}

void TerminalImage::resize(int columns, int rows, const TextMetrics& metrics) {
  const TerminalTextGrid grid(columns, rows, metrics);
  used_columns_ = grid.used_columns();
  rows_ = std::max(rows, 1);
  // Without the class's layout (no graphics screen open yet) nothing is below the plot area.
  const ScreenTextLayout* layout = screen_text_layout(metrics);
  last_row_ = layout != nullptr ? grid.dot_row(layout->upper_separator_y) / 4 : rows_ - 1;
  last_row_ = std::clamp(last_row_, 0, rows_ - 1);
  fresh_ = true;
  mark_all();
}

void TerminalImage::set_cell(CellPixels cell) {
  if (cell == cell_) return;
  cell_ = cell;
  fresh_ = true;
  mark_all();
}

void TerminalImage::mark(const PictureItem& item, const TextMetrics& metrics) {
  if (item.points.empty()) return;
  auto [low, high] = std::minmax_element(
      item.points.begin(), item.points.end(),
      [](const NormalisedPoint& a, const NormalisedPoint& b) { return a.y < b.y; });
  const int top = high->y + (item.kind == PictureItem::Kind::text ? metrics.line_height : 0);
  mark_rows(top, low->y);
}

void TerminalImage::mark_rows(int top_y, int bottom_y) {
  const int height = rows_ * cell_.height;
  const int first = (pixel_y(top_y, height) - kMarkReachPx) / cell_.height;
  const int last = (pixel_y(bottom_y, height) + kMarkReachPx) / cell_.height;
  CellRows rows{std::max(first, 0), std::min(last, last_row_)};
  if (rows.first > rows.last) return;
  if (marked_) rows = {std::min(rows.first, marked_->first), std::max(rows.last, marked_->last)};
  marked_ = rows;
}

std::optional<CellRows> TerminalImage::take_marked() {
  std::optional<CellRows> rows = marked_;
  marked_.reset();
  return rows;
}

// The cells of a tile along one axis: as many as fit within limit pixels (at least one), or all
// where there is no limit.
int cells_within(int limit_px, int cell_px, int all) {
  return limit_px > 0 ? std::clamp(limit_px / cell_px, 1, all) : all;
}

std::vector<ImageTile> TerminalImage::tiles(CellRows rows) const {
  const int row_count = rows.last - rows.first + 1;
  const int across = cells_within(limit_.width, cell_.width, used_columns_);
  const int down = cells_within(limit_.height, cell_.height, std::max(row_count, 1));
  std::vector<ImageTile> tiles;
  for (int top = rows.first; top <= rows.last; top += down) {
    const CellRows tile_rows{top, std::min(top + down - 1, rows.last)};
    for (int left = 0; left < used_columns_; left += across)
      tiles.push_back({tile_rows, left, std::min(across, used_columns_ - left)});
  }
  return tiles;
}

SixelPatch TerminalImage::image(const Picture& picture, const TextMetrics& glyph,
                                const ImageTile& tile) {
  const bool fresh = fresh_;
  fresh_ = false;
  return part_->sixel_patch(
      picture, glyph, used_columns_ * cell_.width, rows_ * cell_.height,
      tile.first_column * cell_.width, tile.rows.first * cell_.height, tile.columns * cell_.width,
      (tile.rows.last - tile.rows.first + 1) * cell_.height, cell_.width, cell_.height, fresh);
}

}  // namespace platform
