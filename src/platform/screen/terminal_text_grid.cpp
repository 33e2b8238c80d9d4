#include "platform/screen/terminal_text_grid.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr int kDotRows = 4;     // dots down a cell
constexpr int kDotColumns = 2;  // dots across a cell
// The display's erase of a panel: x 200 to 32600, y from the base to 100 above the top.
constexpr int kErasedPanelLeft = 200;
constexpr int kErasedPanelRight = 32600;
constexpr int kErasedAbovePanel = 100;
// The rows under the lower separator: the two history lines and the input line.
constexpr int kRowsUnderLowerSeparator = 3;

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
      columns_(std::max(columns, 1)),
      used_columns_(columns_),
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
  plan_panels();
  upper_row_ = dot_cell_row(layout_->upper_separator_y, rows_);
  lower_row_ = dot_cell_row(layout_->lower_separator_y, rows_);
  // Separators on one row or on neighbouring ones leave the message line none of its own: the
  // lower one then moves down to the row after the message line's, where that leaves a row each
  // for the two history lines and the input line.
  if (lower_row_ < upper_row_ + 2 && upper_row_ + 2 + kRowsUnderLowerSeparator <= rows_ - 1) {
    lower_shift_ = upper_row_ + 2 - lower_row_;
    lower_row_ += lower_shift_;
  }
  // Worked out once: the line editor's texts ask for it at every key.
  below_message_ =
      lower_shift_ > 0 ? lower_row_ + 1 : message_row(layout_->upper_separator_y - 1) + 1;
  const int last_line = layout_->band_lines - 1;
  band_ = rows_ >= layout_->band_min_rows && rows_ <= layout_->band_max_rows &&
          upper_row_ - 1 >= layout_->band_lines;
  if (!band_) return;
  const int middle = last_line / 2;
  first_band_row_ =
      std::clamp(linear_row(layout_->first_line_y - middle * layout_->line_step) - middle, 1,
                 upper_row_ - 1 - last_line);
}

// Row r holds the y whose dots pixel_y puts on it: from just above 32767 - (r + 1) * 32768 / rows
// up to 32767 - r * 32768 / rows. A panel takes the rows that lie wholly inside its band.
void TerminalTextGrid::plan_panels() {
  panels_ = true;
  for (int p = 0; p < kPanels; ++p) {
    const double base = layout_->panel_bases[p];
    const double top = base + layout_->panel_height;
    Rows& rows = panel_rows_[p];
    rows.first =
        static_cast<int>(std::floor((kNormalisedMax - 1 - top) * rows_ / kNormalisedExtent)) + 1;
    rows.last =
        static_cast<int>(std::floor((kNormalisedExtent - base) * rows_ / kNormalisedExtent)) - 1;
    panels_ = panels_ && rows.first <= rows.last;
  }
  if (panels_) return;
  // Too low a canvas: a panel's rows are those its band touches on the linear scale.
  for (int p = 0; p < kPanels; ++p) {
    const int base = layout_->panel_bases[p];
    panel_rows_[p] = {dot_cell_row(base + layout_->panel_height, rows_), dot_cell_row(base, rows_)};
  }
}

int TerminalTextGrid::panel_at(int y) const {
  if (layout_ == nullptr) return -1;
  for (int p = 0; p < kPanels; ++p) {
    const int base = layout_->panel_bases[p];
    if (y >= base && y <= base + layout_->panel_height) return p;
  }
  return -1;
}

// The display blanks a panel from x 200 to 32600 and from its base to 100 above its top.
int TerminalTextGrid::panel_erased(NormalisedPoint low, NormalisedPoint high) const {
  if (layout_ == nullptr || low.x > kErasedPanelLeft || high.x < kErasedPanelRight) return -1;
  for (int p = 0; p < kPanels; ++p) {
    const int base = layout_->panel_bases[p];
    if (low.y == base && high.y > base + layout_->panel_height &&
        high.y < base + layout_->panel_height + kErasedAbovePanel + 1)
      return p;
  }
  return -1;
}

int TerminalTextGrid::dot_row(int y) const {
  // pixel_y in whole numbers (the same value: the product is exact either way, and shifting a
  // signed number right rounds it down): a curve maps hundreds of points a statement.
  static_assert(kNormalisedExtent == 1 << 15);
  const int linear =
      static_cast<int>((static_cast<long long>(kNormalisedMax - y) * (kDotRows * rows_)) >> 15);
  if (lower_shift_ > 0 && y <= layout_->lower_separator_y) return linear + kDotRows * lower_shift_;
  const int p = panels_ ? panel_at(y) : -1;
  if (p < 0) return linear;
  // The band, base to top, onto the dots of the panel's rows, bottom dot to top dot.
  const Rows& rows = panel_rows_[p];
  const long long dots = kDotRows * (rows.last - rows.first + 1);
  const long long height = layout_->panel_height;
  const long long down = layout_->panel_bases[p] + height - y;
  return kDotRows * rows.first + static_cast<int>(down * dots / (height + 1));
}

int TerminalTextGrid::label_row(int panel, int y) const {
  const Rows& rows = panel_rows_[panel];
  const int centre =
      std::min(y + cell_.line_height / 2, layout_->panel_bases[panel] + layout_->panel_height);
  return std::clamp(dot_row(centre) / kDotRows, rows.first, rows.last);
}

int TerminalTextGrid::linear_row(int y) const {
  return nearest_row(y, rows_);
}

int TerminalTextGrid::row(int y) const {
  if (layout_ == nullptr || y < 0 || y > kNormalisedMax) return linear_row(y);
  if (y >= layout_->upper_separator_y) return plot_row(y);
  if (y >= layout_->lower_separator_y) return message_row(y);
  // The history rows and the input line: below the message line's rows, on the canvas.
  return std::min(std::max(linear_row(y), below_message_), rows_ - 1);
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

TextSpan TerminalTextGrid::span(NormalisedPoint at, int length, int panel) const {
  const bool in_plot_area =
      layout_ != nullptr && at.y >= layout_->upper_separator_y && at.y <= kNormalisedMax;
  const bool in_message_line = layout_ != nullptr && !in_plot_area &&
                               at.y >= layout_->lower_separator_y && at.y <= kNormalisedMax;
  int first = per_character_ > 0 ? per_character_ * nearest_position(at.x, cell_.char_width)
                                 : pixel_x(at.x, used_columns_);
  if (panel >= 0 && at.x + length * cell_.char_width == layout_->value_label_right_x) {
    first = pixel_x(layout_->axis_x, kDotColumns * used_columns_) / kDotColumns - length;
  }
  const int low = in_plot_area || in_message_line ? 1 : 0;
  const int last = in_plot_area      ? used_columns_ - 2
                   : in_message_line ? columns_ - 1
                                     : used_columns_ - 1;
  return {std::max(first, low), low, last};
}

}  // namespace platform
