#include "platform/web/paper_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform {
namespace {

// The native part draws paper in tenths of a point and places every point on a whole unit of
// that surface: the same units here put every line where it puts it.
constexpr double kUnitsPerPoint = 10.0;

}  // namespace

PaperPlacement::PaperPlacement(const PaperLayout& layout, const TextMetrics& metrics)
    : layout_(layout),
      metrics_(metrics),
      width_units_(static_cast<int>(std::lround(layout.width * kUnitsPerPoint))),
      height_units_(static_cast<int>(std::lround(layout.height * kUnitsPerPoint))) {}

double PaperPlacement::left_edge(int normalised_x) const {
  return layout_.left + pixel_x(normalised_x, width_units_) / kUnitsPerPoint;
}

double PaperPlacement::top_edge(int normalised_y) const {
  return layout_.top + pixel_y(normalised_y, height_units_) / kUnitsPerPoint;
}

double PaperPlacement::x(int normalised_x) const {
  return left_edge(normalised_x) + 0.5 / kUnitsPerPoint;
}

double PaperPlacement::y(int normalised_y) const {
  return top_edge(normalised_y) + 0.5 / kUnitsPerPoint;
}

PaperPlacement::Box PaperPlacement::text_box(const PictureItem& text) const {
  const NormalisedPoint at = text.points[0];
  const int n = static_cast<int>(text.characters.size());
  const double unit = 1 / kUnitsPerPoint;
  return {left_edge(at.x), top_edge(at.y + metrics_.line_height) + unit,
          left_edge(at.x + n * metrics_.char_width), top_edge(at.y) + unit};
}

double PaperPlacement::cell_centre(const PictureItem& text, int k) const {
  const int x = text.points[0].x;
  return (left_edge(x + k * metrics_.char_width) + left_edge(x + (k + 1) * metrics_.char_width)) /
         2;
}

double PaperPlacement::font_size(double advance_em, double line_em) const {
  const double cell_width = metrics_.char_width * layout_.width / kNormalisedExtent;
  const double cell_height = metrics_.line_height * layout_.height / kNormalisedExtent;
  return std::min(cell_width / advance_em, cell_height / line_em);
}

void append_number(std::string& out, double value) {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "%.2f", value);
  out.append(text, static_cast<std::size_t>(n));
}

}  // namespace platform
