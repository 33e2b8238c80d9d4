#include "display/plotting.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "display/gsx_binding.h"
#include "display/number_format.h"
#include "display/screen_layout.h"
#include "platform/screen_backend.h"
#include "platform/vector_clones.h"

namespace vexa {
namespace {

/// Values of an array part that differ by no more than this are flattened with SUPPRESS on.
constexpr double kSuppressRange = 0.0001;

/// The right edge of the value labels.
constexpr int kLabelGap = 200;

/// Height of the tick that marks point 128.
constexpr int kCentreTick = 400;

constexpr const char* kRealNames[3] = {"A", "B", "C"};
constexpr const char* kImaginaryNames[3] = {"IA", "IB", "IC"};

/// Extremes of the finite values of an array part.
struct Range {
  double min = 0.0;
  double max = 0.0;
  bool all_finite = true;
  bool any_finite = false;
};

/// Two doubles in one register of every vector instruction set (SSE2, NEON, WebAssembly's).
using DoublePair [[gnu::vector_size(16)]] = double;

/// Pairs of lanes the extremes are sought in at once: each lane keeps a running minimum and
/// maximum of its own, so that no comparison waits for the one before it.
constexpr int kExtremePairs = 4;
constexpr int kExtremeStride = 2 * kExtremePairs;
static_assert(kPoints % kExtremeStride == 0);

DoublePair pair_at(std::span<const double, kPoints> values, int i) {
  DoublePair pair;
  std::memcpy(&pair, &values[static_cast<std::size_t>(i)], sizeof pair);
  return pair;
}

/// The value a scan from the first point keeps for an extreme: the lanes find its value, and
/// equal doubles other than zeros have the same bits, but of +0 and -0 the scan keeps the one
/// met first.
double first_equal(std::span<const double, kPoints> values, double extreme) {
  if (extreme != 0.0) return extreme;
  for (double v : values) {
    if (v == 0.0) return v;
  }
  return extreme;
}

/// The extremes of a part whose values are all finite, in one pass; false when any is not.
bool finite_extremes(std::span<const double, kPoints> values, Range& range) {
  DoublePair lo[kExtremePairs];
  DoublePair hi[kExtremePairs];
  DoublePair check[kExtremePairs];
  for (int j = 0; j < kExtremePairs; ++j) {
    lo[j] = hi[j] = pair_at(values, 2 * j);
    check[j] = DoublePair{0.0, 0.0};
  }
  for (int i = 0; i < kPoints; i += kExtremeStride) {
    // Unrolled, so that the lanes stay in registers.
#pragma GCC unroll 4
    for (int j = 0; j < kExtremePairs; ++j) {
      const DoublePair v = pair_at(values, i + 2 * j);
      lo[j] = v < lo[j] ? v : lo[j];
      hi[j] = v > hi[j] ? v : hi[j];
      check[j] += v - v;  // stays 0 while the values are finite; an infinity or NaN makes it NaN
    }
  }
  double min = lo[0][0];
  double max = hi[0][0];
  for (int j = 0; j < kExtremePairs; ++j) {
    for (int k = 0; k < 2; ++k) {
      if (check[j][k] != 0.0) return false;
      min = lo[j][k] < min ? lo[j][k] : min;
      max = hi[j][k] > max ? hi[j][k] : max;
    }
  }
  range.min = first_equal(values, min);
  range.max = first_equal(values, max);
  range.any_finite = true;
  return true;
}

Range finite_range(std::span<const double, kPoints> values) {
  Range range;
  if (finite_extremes(values, range)) return range;
  for (double v : values) {
    if (!std::isfinite(v)) {
      range.all_finite = false;
      continue;
    }
    if (!range.any_finite || v < range.min) range.min = v;
    if (!range.any_finite || v > range.max) range.max = v;
    range.any_finite = true;
  }
  return range;
}

/// SUPPRESS: a part whose values differ by no more than 0.0001, but not all equal, is stored
/// back as its maximum, or as 0 when that maximum lies within 0.0001 of 0. A part holding an
/// infinity or NaN is never flattened: its spread is not small.
void suppress_small_range(std::span<double, kPoints> values, Range& range) {
  if (!range.all_finite) return;
  double spread = range.max - range.min;
  if (std::fabs(range.min - range.max) > kSuppressRange || spread == 0.0) return;
  if (std::fabs(range.max) <= kSuppressRange) range.max = 0.0;
  for (double& v : values) v = range.max;
  range.min = range.max;
}

/// How a part's finite values are scaled to the panel's height, settled once for its range. The
/// spread of two finite extremes can overflow (-1e308 to 1e308) and a tiny spread can make
/// height / spread overflow; both are computed another way, and the result is clamped, so no
/// out-of-range double is ever turned into an integer.
struct Scaling {
  enum class Way { flat, halves, by_scale, by_spread } way;
  double factor;  ///< the height (flat, by_spread), or what the difference is multiplied by
};

Scaling scaling_of(const Range& range, int height) {
  double spread = range.max - range.min;
  if (spread == 0.0) return {Scaling::Way::flat, static_cast<double>(height)};
  if (!std::isfinite(spread)) {
    return {Scaling::Way::halves, height / (range.max / 2 - range.min / 2)};
  }
  if (double scale = height / spread; std::isfinite(scale)) return {Scaling::Way::by_scale, scale};
  return {Scaling::Way::by_spread, static_cast<double>(height)};
}

/// The usual curve: finite values over a spread of ordinary size, from the first point's x and
/// the panel's base, clamped as clamped_offset does but without a branch, so that the heights
/// are computed several at a time (on the widest vectors the processor has).
[[VEXA_VECTOR_CLONES]] void scale_curve(const double* values, double min, double factor, int height,
                                        int first_x, int base, GsxPoint* curve) {
  const double top = height;
  for (int i = 0; i < kPoints; ++i) {
    double offset = (values[i] - min) * factor;
    offset = offset > 0.0 ? offset : 0.0;
    offset = offset < top ? offset : top;
    curve[i] = gsx_point(first_x + i * 100, base + static_cast<int>(offset));  // toward zero
  }
}

/// A scaled height, clamped to 0 to height.
int clamped_offset(double offset, int height) {
  if (!(offset > 0.0)) return 0;
  if (offset >= height) return height;
  return static_cast<int>(offset);  // toward zero
}

/// Height of a finite value above the bottom axis, 0 to height.
int scaled_offset(double v, const Range& range, const Scaling& scaling, int height) {
  double offset = 0.0;
  switch (scaling.way) {
    case Scaling::Way::flat:
    case Scaling::Way::by_scale:
      offset = (v - range.min) * scaling.factor;
      break;
    case Scaling::Way::halves:
      offset = (v / 2 - range.min / 2) * scaling.factor;
      break;
    case Scaling::Way::by_spread:
      offset = (v - range.min) / (range.max - range.min) * scaling.factor;
      break;
  }
  return clamped_offset(offset, height);
}

/// Height of any value: +inf at the top of the panel, -inf and NaN on the bottom axis.
int value_offset(double v, const Range& range, const Scaling& scaling, int height) {
  if (std::isfinite(v)) return scaled_offset(v, range, scaling, height);
  return v > 0.0 ? height : 0;
}

/// The label format for a value's magnitude.
const char* label_format(double value) {
  double a = std::fabs(value);
  if (a >= 0.01 && a < 1.0) return "%.2G";
  if (a >= 0.0001 && a < 0.01) return "%.4G";
  return "%2.1G";
}

/// The two value labels of a panel as drawn, for the screen back end (a screen reader's text).
struct ValueLabels {
  std::string_view min;
  std::string_view max;
};

/// Draws a label text with its right end at the label gap before the axis.
void draw_label_text(const char* text, int length, int y) {
  int x = screen_layout.axis_left_x - kLabelGap - length * screen_layout.char_width;
  draw_text(text, x, y, length);
}

/// Draws a value's label; its text stays in text.
std::string_view draw_value_label(double value, int y, char (&text)[32]) {
  int length = format_number(text, sizeof text, label_format(value), value);
  if (length > 8) length = format_number(text, sizeof text, "%1.0G", value);
  draw_label_text(text, length, y);
  return {text, static_cast<std::size_t>(length)};
}

int min_label_y(int base) {
  return base + screen_layout.line_pitch / 4;
}

int max_label_y(int base) {
  return base + screen_layout.panel_height - screen_layout.line_pitch;
}

/// The labels of a part without a finite value: its extremes among the infinities, and NAN on
/// both when every point is NaN (0 and 0 would claim values the part does not hold).
ValueLabels draw_non_finite_labels(std::span<const double, kPoints> values, int base) {
  bool negative = false;
  bool positive = false;
  for (double v : values) {
    negative = negative || (std::isinf(v) && v < 0.0);
    positive = positive || (std::isinf(v) && v > 0.0);
  }
  const char* min = negative ? "-INF" : positive ? "INF" : "NAN";
  const char* max = positive ? "INF" : negative ? "-INF" : "NAN";
  draw_label_text(min, static_cast<int>(std::strlen(min)), min_label_y(base));
  draw_label_text(max, static_cast<int>(std::strlen(max)), max_label_y(base));
  return {min, max};
}

/// Texts of the two value labels, as drawn.
struct LabelTexts {
  char min[32];
  char max[32];
};

/// Scales the values into the curve's points, first flattening them under SUPPRESS, and labels
/// the panel (drawn keeps the labels); false when the part has no finite value, which leaves
/// no curve to draw.
bool plot_curve(int base, std::span<double, kPoints> values, GsxPoint (&curve)[kPoints],
                LabelTexts& texts, ValueLabels& drawn) {
  Range range = finite_range(values);
  if (!range.any_finite) {
    drawn = draw_non_finite_labels(values, base);
    return false;
  }
  if (workspace.suppress_flag == 1) suppress_small_range(values, range);
  drawn.min = draw_value_label(range.min, min_label_y(base), texts.min);
  drawn.max = draw_value_label(range.max, max_label_y(base), texts.max);
  const int height = screen_layout.panel_height;
  const Scaling scaling = scaling_of(range, height);
  const int first_x = screen_layout.first_column * 100;
  if (range.all_finite && scaling.way == Scaling::Way::by_scale) {
    scale_curve(values.data(), range.min, scaling.factor, height, first_x, base, curve);
    return true;
  }
  for (int i = 0; i < kPoints; ++i) {
    curve[i] = gsx_point(first_x + i * 100, base + value_offset(values[i], range, scaling, height));
  }
  return true;
}

void draw_name_label(Panel panel, ArrayPart part, int base) {
  const int index = static_cast<int>(panel);
  const int y = base + screen_layout.panel_height / 2 - screen_layout.line_pitch / 2;
  if (part == ArrayPart::imaginary) {
    draw_text(kImaginaryNames[index], screen_layout.axis_left_x - screen_layout.char_width - 2000,
              y, 2);
  } else {
    draw_text(kRealNames[index], 2000, y, 1);
  }
  workspace.panel_part[index] = part == ArrayPart::imaginary ? 'i' : 'r';
}

}  // namespace

SignalArray& panel_array(Panel panel) {
  return workspace.*array_name_of(panel, ArrayPart::real).array;
}

void plot_panel(Panel panel, ArrayPart part, std::span<double, kPoints> values) {
  const ScreenLayout& layout = screen_layout;
  const int base = layout.panel_base[static_cast<int>(panel)];
  const int top = base + layout.panel_height;
  erase_rectangle(200, base, 32600, top + 100);
  const GsxPoint axes[] = {gsx_point(layout.axis_left_x, top), gsx_point(layout.axis_left_x, base),
                           gsx_point(layout.axis_right_x, base)};
  draw_polyline(3, axes);
  draw_name_label(panel, part, base);
  // Only the 90-column class has room for the "0" under the centre tick.
  if (wide_class() && panel == Panel::a) {
    draw_text("0", layout.centre_x - layout.char_width / 4, base - layout.line_pitch - 60, 1);
  }
  const GsxPoint tick[] = {gsx_point(layout.centre_x, base),
                           gsx_point(layout.centre_x, base + kCentreTick)};
  draw_polyline(2, tick);
  GsxPoint curve[kPoints];
  LabelTexts texts;
  ValueLabels drawn;
  if (plot_curve(base, values, curve, texts, drawn)) draw_polyline(kPoints, curve);
  const int index = static_cast<int>(panel);
  const bool imaginary = part == ArrayPart::imaginary;
  platform::screen_backend().panel_plotted(imaginary ? kImaginaryNames[index] : kRealNames[index],
                                           imaginary, drawn.min, drawn.max, values);
}

void replot_all() {
  for (Panel panel : {Panel::a, Panel::b, Panel::c}) {
    SignalArray& array = panel_array(panel);
    if (workspace.panel_part[static_cast<int>(panel)] == 'i') {
      plot_panel(panel, ArrayPart::imaginary, array.im);
    } else {
      plot_panel(panel, ArrayPart::real, array.re);
    }
  }
}

}  // namespace vexa
