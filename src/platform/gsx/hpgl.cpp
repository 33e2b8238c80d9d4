#include "platform/gsx/hpgl.h"

#include <cmath>
#include <cstdio>

#include "platform/device.h"
#include "platform/printable_ascii.h"

namespace platform {
namespace {

constexpr double kNormalisedTop = kNormalisedMax;
constexpr double kCentimetresPerUnit = 0.0025;
// The plotter's character cell is 1.5 character widths wide and 2 character heights high.
constexpr double kCellWidths = 1.5;
constexpr double kCellHeights = 2.0;

int scaled(int v, int units) {
  return static_cast<int>(std::lround(v * units / kNormalisedTop));
}

std::string point_text(PlotterPoint p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}

// SI width,height in centimetres, so that a character cell of the device is one of the plotter.
std::string character_size(const TextMetrics& metrics) {
  double width = metrics.char_width * kPlotterWidthUnits / kNormalisedTop / kCellWidths;
  double height = metrics.line_height * kPlotterHeightUnits / kNormalisedTop / kCellHeights;
  char text[64];
  std::snprintf(text, sizeof text, "SI%.3f,%.3f;\n", width * kCentimetresPerUnit,
                height * kCentimetresPerUnit);
  return text;
}

void add_polyline(std::string& program, const PictureItem& item) {
  program += "PU" + point_text(plotter_point(item.points[0])) + ";\nPD";
  // A line of one point is a dot: the pen goes down where it is.
  for (std::size_t i = 1; i < item.points.size(); ++i) {
    if (i > 1) program += ',';
    program += point_text(plotter_point(item.points[i]));
  }
  program += ";\n";
}

void add_text(std::string& program, const PictureItem& item) {
  program += "PU" + point_text(plotter_point(item.points[0])) + ";\nLB";
  for (char ch : item.characters) program += shown_character(ch);
  program += kLabelTerminator;
  program += '\n';
}

}  // namespace

PlotterPoint plotter_point(NormalisedPoint p) {
  return {scaled(p.x, kPlotterWidthUnits), scaled(p.y, kPlotterHeightUnits)};
}

std::string hpgl_program(const Picture& picture, const TextMetrics& metrics) {
  std::string program = "IN;\nSP1;\nPA;\n" + character_size(metrics);
  for (const PictureItem& item : picture.items()) {
    switch (item.kind) {
      case PictureItem::Kind::polyline:
        add_polyline(program, item);
        break;
      case PictureItem::Kind::text:
        add_text(program, item);
        break;
      case PictureItem::Kind::fill:
        break;
    }
  }
  return program + "PU;\nSP0;\n";
}

}  // namespace platform
