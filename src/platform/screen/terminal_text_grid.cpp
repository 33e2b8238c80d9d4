#include "platform/screen/terminal_text_grid.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kDotRows = 4;  // dots down a cell

// The row whose lower edge is nearest y: row r spans from 32768 - (r + 1) * 32768 / rows up.
int nearest_row(int y, int rows) {
  return static_cast<int>(std::floor(
             static_cast<double>(kNormalisedExtent - y) * rows / kNormalisedExtent + 0.5)) -
         1;
}

// The cell row that holds the dots of a horizontal line at y.
int dot_cell_row(int y, int rows) {
  return pixel_y(y, kDotRows * rows) / kDotRows;
}

// x / w rounded to the nearest whole number, halves up, for either sign of x.
int nearest_position(int x, int w) {
  return static_cast<int>(std::floor((static_cast<double>(x) + w / 2.0) / w));
}

}  // namespace

const ScreenTextLayout* screen_text_layout(const TextMetrics& cell) {
  for (const ScreenTextLayout& layout : kScreenTextLayouts) {
    if (layout.cell.char_width == cell.char_width && layout.cell.line_height == cell.line_height)
      return &layout;
  }
  return nullptr;
}

TerminalTextGrid::TerminalTextGrid(int columns, int rows, const TextMetrics& cell)
    : rows_(std::max(rows, 1)),
      used_columns_(std::max(columns, 1)),
      cell_(cell),
      layout_(screen_text_layout(cell)) {
  if (cell.char_width > 0) {
    positions_ = (kNormalisedExtent + cell.char_width - 1) / cell.char_width;
    if (used_columns_ >= positions_) {
      per_character_ = used_columns_ / positions_;
      used_columns_ = per_character_ * positions_;
    }
  }
  if (layout_ == nullptr) return;
  upper_row_ = dot_cell_row(layout_->upper_separator_y, rows_);
  lower_row_ = dot_cell_row(layout_->lower_separator_y, rows_);
  const int last_line = layout_->band_lines - 1;
  band_ = rows_ >= layout_->band_min_rows && rows_ <= layout_->band_max_rows &&
          upper_row_ - 1 >= layout_->band_lines;
  if (!band_) return;
  const int middle = last_line / 2;
  first_band_row_ =
      std::clamp(linear_row(layout_->first_line_y - middle * layout_->line_step) - middle, 1,
                 upper_row_ - 1 - last_line);
}

int TerminalTextGrid::linear_row(int y) const {
  return nearest_row(y, rows_);
}

int TerminalTextGrid::row(int y) const {
  if (layout_ == nullptr || y < 0 || y > kNormalisedMax) return linear_row(y);
  if (y >= layout_->upper_separator_y) return plot_row(y);
  if (y >= layout_->lower_separator_y) return message_row(y);
  // The history rows and the input line: below the message line's rows, on the canvas.
  const int below_message = message_row(layout_->upper_separator_y - 1) + 1;
  return std::min(std::max(linear_row(y), below_message), rows_ - 1);
}

int TerminalTextGrid::message_row(int y) const {
  const int first = upper_row_ + 1;
  const int last = std::max(first, lower_row_ - 1);
  return std::clamp(linear_row(y), first, last);
}

int TerminalTextGrid::plot_row(int y) const {
  const int last_plot_row = upper_row_ - 1;
  if (last_plot_row < 1) return linear_row(y);  // a canvas too low for a frame with text in it
  const int linear = std::clamp(linear_row(y), 1, last_plot_row);
  if (!band_) return linear;
  // The band lines nearest above and below y: rows f0 + floor(k) and f0 + ceil(k), where k
  // counts line steps down from the first line.
  const int last_line = layout_->band_lines - 1;
  int low = 1;
  int high = first_band_row_;
  if (y <= layout_->first_line_y) {
    const int steps = layout_->first_line_y - y;
    const int above = steps / layout_->line_step;
    const int below = above + (steps % layout_->line_step != 0 ? 1 : 0);
    low = first_band_row_ + std::min(above, last_line);
    high = below <= last_line ? first_band_row_ + below : last_plot_row;
  }
  return std::clamp(linear, low, high);
}

int TerminalTextGrid::column(NormalisedPoint at, int index) const {
  const bool in_plot_area =
      layout_ != nullptr && at.y >= layout_->upper_separator_y && at.y <= kNormalisedMax;
  int column = 0;
  if (per_character_ > 0) {
    int position = nearest_position(at.x, cell_.char_width);
    if (in_plot_area) position = std::max(position, 1);
    position += index;
    if (in_plot_area && position > positions_ - 2) return -1;
    column = position * per_character_;
  } else {
    column = pixel_x(at.x + index * cell_.char_width, used_columns_);
    if (in_plot_area) {
      column += std::max(0, 1 - pixel_x(at.x, used_columns_));
      if (column > used_columns_ - 2) return -1;
    }
  }
  return column >= 0 && column < used_columns_ ? column : -1;
}

}  // namespace platform
