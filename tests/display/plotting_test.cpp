#include "display/plotting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "display/screen_layout.h"
#include "display_fixture.h"
#include "interp/workspace.h"

namespace vexa::test {
namespace {

using Lines = std::vector<std::string>;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// A point of the traced curve.
struct Point {
  int x, y;
  bool operator==(const Point&) const = default;
};

/// The points of the pline lines of the curve (all plines after the centre tick), the point
/// shared by two batches taken once.
std::vector<Point> curve_points(const Lines& plines) {
  std::vector<Point> points;
  for (std::size_t i = 2; i < plines.size(); ++i) {
    const std::string& line = plines[i];
    std::size_t at = 5;  // after "pline"
    bool first = true;
    while (at < line.size()) {
      Point p{};
      std::sscanf(line.c_str() + at, " %d,%d", &p.x, &p.y);
      if (!(first && i > 2)) points.push_back(p);
      first = false;
      at = line.find(' ', at + 1);
      if (at == std::string::npos) break;
    }
  }
  return points;
}

/// The erase of a panel from base to top, then lines.
Lines joined_erase_at(int base, int top, const Lines& lines) {
  Lines all = erase_lines(200, base, 32600, top);
  all.insert(all.end(), lines.begin(), lines.end());
  return all;
}

/// The erase of panel A in the 90-column class, then lines.
Lines joined_erase(const Lines& lines) {
  return joined_erase_at(5000, 13500, lines);
}

class PlottingTest : public DisplayTest {
 protected:
  /// Plots values as the real part of panel A and returns the curve's points.
  std::vector<Point> plot_a(std::array<double, kPoints>& values) {
    mark_trace();
    plot_panel(Panel::a, ArrayPart::real, values);
    return curve_points(traced_starting("pline"));
  }
  /// The two value labels (min first) of the last plot, as trace lines.
  Lines labels() const {
    Lines texts = traced_starting("text ");
    // name label, the "0" in the 90-column class, then the two values
    return {texts.end() - 2, texts.end()};
  }
  std::array<double, kPoints> values_{};
};

TEST_F(PlottingTest, PanelAInTheWideClassIsDrawnInOrder) {
  start_screen();
  for (int i = 0; i < kPoints; ++i) values_[i] = i % 2;
  mark_trace();
  plot_panel(Panel::a, ArrayPart::real, values_);
  Lines all = traced();
  ASSERT_EQ(all.size(), 10u);
  Lines head(all.begin(), all.begin() + 8);
  EXPECT_EQ(head, joined_erase({"pline 4000,13400 4000,5000 29600,5000", text_line(2000, 8825, "A"),
                                text_line(16708, 4190, "0"), "pline 16800,5000 16800,5400",
                                text_line(3800 - 2 * 370, 5187, " 0"),
                                text_line(3800 - 2 * 370, 12650, " 1")}));
  // 256 points in a batch of 200 and one of 57 that starts at point 199.
  std::string first = "pline";
  for (int i = 0; i < 200; ++i) {
    first += " " + std::to_string(4000 + 100 * i) + "," + (i % 2 ? "13400" : "5000");
  }
  std::string second = "pline";
  for (int i = 199; i < 256; ++i) {
    second += " " + std::to_string(4000 + 100 * i) + "," + (i % 2 ? "13400" : "5000");
  }
  EXPECT_EQ(all[8], first);
  EXPECT_EQ(all[9], second);
}

TEST_F(PlottingTest, ImaginaryPanelsAndTheNarrowClass) {
  struct Case {
    const char* assign;
    Panel panel;
    ArrayPart part;
    Lines expected;  ///< erase, axes, labels and tick
    char recorded;
  };
  const Case cases[] = {
      {kWideAssign, Panel::b, ArrayPart::imaginary,
       joined_erase_at(14200, 22700,
                       {"pline 4000,22600 4000,14200 29600,14200", text_line(1630, 18025, "IB"),
                        "pline 16800,14200 16800,14600"}),
       'i'},
      {kWideAssign, Panel::c, ArrayPart::real,
       joined_erase_at(23400, 31900,
                       {"pline 4000,31800 4000,23400 29600,23400", text_line(2000, 27225, "C"),
                        "pline 16800,23400 16800,23800"}),
       'r'},
      {kNarrowAssign, Panel::a, ArrayPart::imaginary,
       joined_erase_at(7600, 15600,
                       {"pline 4000,15500 4000,7600 29600,7600", text_line(1590, 10750, "IA"),
                        "pline 16800,7600 16800,8000"}),
       'i'},
  };
  for (const Case& c : cases) {
    start_screen(c.assign);
    workspace.panel_part[static_cast<int>(c.panel)] = c.recorded == 'i' ? 'r' : 'i';
    plot_panel(c.panel, c.part, values_);
    Lines all = traced();
    Lines head(all.begin(), all.begin() + 5);
    EXPECT_EQ(head, c.expected);
    EXPECT_EQ(workspace.panel_part[static_cast<int>(c.panel)], c.recorded);
    restart();
  }
}

struct LabelCase {
  double min, max;
  Lines expected;  ///< the min label then the max label, 90-column class, panel A
};

std::string label(const std::string& text, int y) {
  return text_line(3800 - 370 * static_cast<int>(text.size()), y, text);
}

TEST_F(PlottingTest, ValueLabelsChooseTheirFormatByMagnitude) {
  const LabelCase cases[] = {
      {0.005, 0.5, {label("0.005", 5187), label("0.5", 12650)}},
      {-0.0012345, 5.0, {label("-0.001", 5187), label(" 5", 12650)}},
      {0.00005, 1000.0, {label("5E-005", 5187), label("1E+003", 12650)}},
      {0.0, 1e-10, {label(" 0", 5187), label("1E-010", 12650)}},
      {-0.25, 0.012345, {label("-0.25", 5187), label("0.012", 12650)}},
      {-1e308, 1e308, {label("-1E+308", 5187), label("1E+308", 12650)}},
  };
  start_screen();
  workspace.suppress_flag = 0;
  for (const LabelCase& c : cases) {
    for (int i = 0; i < kPoints; ++i) values_[i] = i == 7 ? c.max : c.min;
    plot_a(values_);
    EXPECT_EQ(labels(), c.expected) << c.min << " " << c.max;
  }
}

TEST_F(PlottingTest, SuppressFlattensOnlySmallRangesThatAreNotAllEqual) {
  struct Case {
    const char* name;
    std::int16_t suppress;
    std::array<double, 2> pattern;  ///< values alternate between these
    std::array<double, 2> stored;   ///< what the two kinds of point hold afterwards
    std::array<int, 2> y;
    Lines labels;
  };
  const Case cases[] = {
      {"all equal",
       1,
       {3.0, 3.0},
       {3.0, 3.0},
       {5000, 5000},
       {label(" 3", 5187), label(" 3", 12650)}},
      {"within 0.0001: the maximum",
       1,
       {1.0, 1.00005},
       {1.00005, 1.00005},
       {5000, 5000},
       {label(" 1", 5187), label(" 1", 12650)}},
      {"maximum near zero: zero",
       1,
       {-0.00001, 0.00005},
       {0.0, 0.0},
       {5000, 5000},
       {label(" 0", 5187), label(" 0", 12650)}},
      {"tiny but all equal: unchanged",
       1,
       {0.00005, 0.00005},
       {0.00005, 0.00005},
       {5000, 5000},
       {label("5E-005", 5187), label("5E-005", 12650)}},
      {"SUPPRESS off: full height",
       0,
       {1.0, 1.00005},
       {1.0, 1.00005},
       {5000, 13400},
       {label(" 1", 5187), label(" 1", 12650)}},
      {"range just over 0.0001",
       1,
       {1.0, 1.0002},
       {1.0, 1.0002},
       {5000, 13400},
       {label(" 1", 5187), label(" 1", 12650)}},
      {"a subnormal range",
       0,
       {0.0, 1e-320},
       {0.0, 1e-320},
       {5000, 13400},
       {label(" 0", 5187), label("1E-320", 12650)}},
  };
  start_screen();
  for (const Case& c : cases) {
    workspace.suppress_flag = c.suppress;
    for (int i = 0; i < kPoints; ++i) values_[i] = c.pattern[i % 2];
    std::vector<Point> points = plot_a(values_);
    ASSERT_EQ(points.size(), 256u) << c.name;
    EXPECT_EQ(values_[0], c.stored[0]) << c.name;
    EXPECT_EQ(values_[255], c.stored[1]) << c.name;
    EXPECT_EQ(points[0], (Point{4000, c.y[0]})) << c.name;
    EXPECT_EQ(points[255], (Point{29500, c.y[1]})) << c.name;
    EXPECT_EQ(labels(), c.labels) << c.name;
  }
}

TEST_F(PlottingTest, NonFiniteValuesAreDrawnAtTheEdgesAndNeverFlattened) {
  start_screen();
  workspace.suppress_flag = 1;
  for (int i = 0; i < kPoints; ++i) values_[i] = i % 2 ? 1.00005 : 1.0;
  values_[10] = kInf;
  values_[20] = -kInf;
  values_[30] = kNaN;
  std::vector<Point> points = plot_a(values_);
  ASSERT_EQ(points.size(), 256u);
  EXPECT_EQ(values_[0], 1.0);
  EXPECT_EQ(values_[1], 1.00005);
  EXPECT_EQ(points[0].y, 5000);
  EXPECT_EQ(points[1].y, 13400);
  EXPECT_EQ(points[10].y, 13400);
  EXPECT_EQ(points[20].y, 5000);
  EXPECT_EQ(points[30].y, 5000);
  EXPECT_EQ(labels(), (Lines{label(" 1", 5187), label(" 1", 12650)}));
}

TEST_F(PlottingTest, APartWithoutAFiniteValueIsLabelledWithItsExtremesAndHasNoCurve) {
  start_screen();
  struct Case {
    const char* name;
    double (*value)(int);
    Lines labels;
  };
  const Case cases[] = {
      {"both infinities and NaN",
       [](int i) { return i % 3 == 0 ? kInf : (i % 3 == 1 ? -kInf : kNaN); },
       {label("-INF", 5187), label("INF", 12650)}},
      {"+inf and NaN",
       [](int i) { return i % 2 ? kInf : kNaN; },
       {label("INF", 5187), label("INF", 12650)}},
      {"-inf alone", [](int) { return -kInf; }, {label("-INF", 5187), label("-INF", 12650)}},
      {"NaN alone", [](int) { return kNaN; }, {label("NAN", 5187), label("NAN", 12650)}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < kPoints; ++i) values_[i] = c.value(i);
    // Only the two axis lines and the centre tick: no curve.
    EXPECT_EQ(plot_a(values_), std::vector<Point>{}) << c.name;
    EXPECT_EQ(traced_starting("pline").size(), 2u) << c.name;
    EXPECT_EQ(labels(), c.labels) << c.name;
  }
}

TEST_F(PlottingTest, ExtremesAreFoundAtEveryPointAndAZeroExtremeKeepsTheFirstZerosSign) {
  start_screen();
  workspace.suppress_flag = 0;
  for (int k = 0; k < kPoints; ++k) {
    values_.fill(0.5);
    values_[k] = 0.25;
    values_[kPoints - 1 - k] = 0.75;
    plot_a(values_);
    ASSERT_EQ(labels(), (Lines{label("0.25", 5187), label("0.75", 12650)})) << k;
  }
  struct Case {
    const char* name;
    double fill;
    std::vector<std::pair<int, double>> set;
    Lines labels;
  };
  const Case cases[] = {
      {"+0 first, -0 later", 0.0, {{5, -0.0}, {9, 1.0}}, {label(" 0", 5187), label(" 1", 12650)}},
      {"-0 first, +0 later", 0.0, {{0, -0.0}, {9, 1.0}}, {label("-0", 5187), label(" 1", 12650)}},
      {"+0 first in a later lane",
       1.0,
       {{9, -0.0}, {2, 0.0}},
       {label(" 0", 5187), label(" 1", 12650)}},
      {"-0 first in a later lane",
       1.0,
       {{9, 0.0}, {2, -0.0}},
       {label("-0", 5187), label(" 1", 12650)}},
      {"-0 at the end", 0.0, {{0, -1.0}, {255, -0.0}}, {label("-1", 5187), label(" 0", 12650)}},
      {"-0 the first zero", -1.0, {{200, 0.0}, {3, -0.0}}, {label("-1", 5187), label("-0", 12650)}},
  };
  for (const Case& c : cases) {
    values_.fill(c.fill);
    for (auto [i, v] : c.set) values_[static_cast<std::size_t>(i)] = v;
    plot_a(values_);
    EXPECT_EQ(labels(), c.labels) << c.name;
  }
}

TEST_F(PlottingTest, ExtremesWhoseDifferenceOverflowsScaleWithoutOverflow) {
  start_screen();
  workspace.suppress_flag = 0;
  const double max = std::numeric_limits<double>::max();
  values_.fill(0.0);
  values_[0] = -max;
  values_[1] = max;
  values_[2] = max / 2;
  std::vector<Point> points = plot_a(values_);
  EXPECT_EQ(points[0].y, 5000);
  EXPECT_EQ(points[1].y, 13400);
  EXPECT_NEAR(points[3].y, 5000 + 4200, 1);
  EXPECT_NEAR(points[2].y, 5000 + 6300, 1);
}

TEST_F(PlottingTest, ReplotShowsEachPanelWithThePartItShowedLast) {
  start_screen();
  workspace.b.im.fill(2.0);
  plot_panel(Panel::b, ArrayPart::imaginary, workspace.b.im);
  mark_trace();
  replot_all();
  Lines names;
  for (const std::string& line : traced_starting("text ")) {
    if (line.ends_with("\"A\"") || line.ends_with("\"IB\"") || line.ends_with("\"C\"")) {
      names.push_back(line);
    }
  }
  EXPECT_EQ(names, (Lines{text_line(2000, 8825, "A"), text_line(1630, 18025, "IB"),
                          text_line(2000, 27225, "C")}));
  EXPECT_EQ(labels(), (Lines{label(" 0", 23587), label(" 0", 31050)}));
  EXPECT_EQ(&panel_array(Panel::a), &workspace.a);
  EXPECT_EQ(&panel_array(Panel::b), &workspace.b);
  EXPECT_EQ(&panel_array(Panel::c), &workspace.c);
}

}  // namespace
}  // namespace vexa::test
