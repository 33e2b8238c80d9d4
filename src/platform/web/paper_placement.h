#pragma once
// Where a paper picture's points and character cells land on the page, in points from the
// page's upper left corner: the placement the native part's renderer gives them, so that the
// browser's hard copies put every line where the native ones do.

#include <string>

#include "platform/device.h"
#include "platform/gsx/paper_output.h"
#include "platform/render/picture.h"

namespace platform {

/// Where the picture's points and cells land on paper, in points from the page's upper left.
class PaperPlacement {
 public:
  PaperPlacement(const PaperLayout& layout, const TextMetrics& metrics);
  /// The page x of the centre of the surface unit the normalised x falls in.
  double x(int normalised_x) const;
  /// The page y (downwards) of the centre of the surface unit the normalised y falls in.
  double y(int normalised_y) const;
  /// The left edge of the unit column of normalised x.
  double left_edge(int normalised_x) const;
  /// The top edge of the unit row of normalised y.
  double top_edge(int normalised_y) const;
  /// The edges of a box on the page.
  struct Box {
    double left, top, right, bottom;
  };
  /// The opaque box behind a text item, the height of its cells.
  Box text_box(const PictureItem& text) const;
  /// The centre of the k-th character's cell of a text item, across.
  double cell_centre(const PictureItem& text, int k) const;
  /// The font size at which a glyph whose advance is advance_em (of the size) and whose line is
  /// line_em high fits the cell.
  double font_size(double advance_em, double line_em) const;
  /// The layout this places on.
  const PaperLayout& layout() const { return layout_; }

 private:
  PaperLayout layout_;
  TextMetrics metrics_;
  int width_units_;
  int height_units_;
};

/// Appends value with two decimals, the precision of both page formats (a hundredth of a point).
void append_number(std::string& out, double value);

}  // namespace platform
