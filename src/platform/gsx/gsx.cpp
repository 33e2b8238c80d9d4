#include "platform/gsx/gsx.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gsx/assign_file.h"
#include "platform/gsx/plotter_driver.h"
#include "platform/gsx/printer_driver.h"
#include "platform/pc/file_checks.h"
#include "platform/screen_backend.h"
#include "platform/trace.h"

namespace platform {
namespace {

int count(std::int16_t word, int limit) {
  return std::clamp<int>(word, 0, limit);
}

// The loaded layer: the assignment it was loaded with, its printer and plotter, and the one
// open workstation.
struct Layer {
  bool loaded = false;
  std::optional<Assignment> assignment;  // as last loaded; kept after unloading
  std::unique_ptr<PrinterDriver> printer;
  std::unique_ptr<PlotterDriver> plotter;
  std::optional<DriverInfo> open_driver;  // the driver of the open workstation
  int interior = 0;
  bool output_failed = false;           // of the printer or plotter at its last close
  std::vector<NormalisedPoint> points;  // reused by every call, so drawing does not allocate
  std::string characters;
};

// Trace lines are only built when there is a trace, so drawing does not allocate.

Layer& layer() {
  static Layer instance;
  return instance;
}

// The device of the open workstation, looked up at each call so that a back end installed in
// the meantime is the one drawn on.
Device& open_device(Layer& l) {
  switch (l.open_driver->kind) {
    case DriverKind::kPrinter:
      return *l.printer;
    case DriverKind::kPlotter:
      return *l.plotter;
    case DriverKind::kScreen:
      break;
  }
  return screen_backend();
}

// The first n points of pts_in.
std::span<const NormalisedPoint> input_points(Layer& l, const GsxParameterBlock& block, int n) {
  l.points.clear();
  for (int i = 0; i < n; ++i) l.points.push_back({block.pts_in[2 * i], block.pts_in[2 * i + 1]});
  return l.points;
}

std::string point_text(NormalisedPoint p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string points_line(std::string line, std::span<const NormalisedPoint> points) {
  for (NormalisedPoint p : points) line += " " + point_text(p);
  return line;
}

void open_workstation(Layer& l, GsxParameterBlock& block) {
  int workstation = block.int_in[0];
  if (!l.assignment || !l.assignment->drivers.contains(workstation)) return;
  const DriverInfo& driver = l.assignment->drivers.at(workstation);
  // One workstation is open at a time: opening another closes the one before.
  if (l.open_driver) open_device(l).close();
  l.open_driver = driver;
  l.interior = block.control[3] > 7 ? block.int_in[7] : 0;
  open_device(l).open();
  block.control[2] = kOpenAnswerPoints;
  block.int_out[0] = static_cast<std::int16_t>(driver.integer_output_0);
  if (trace_enabled())
    trace_line("open " + std::to_string(workstation) + " " +
               std::to_string(driver.integer_output_0));
}

void close_workstation(Layer& l, GsxParameterBlock&) {
  Device& device = open_device(l);
  const DriverKind kind = l.open_driver->kind;
  l.open_driver.reset();
  device.close();
  if (kind != DriverKind::kScreen) {
    l.output_failed = static_cast<PaperDevice&>(device).output_failed();
  }
  trace_line("close");
}

void clear_workstation(Layer& l, GsxParameterBlock&) {
  open_device(l).clear();
  trace_line("clear");
}

void polyline(Layer& l, GsxParameterBlock& block) {
  auto points = input_points(l, block, count(block.control[1], kPtsInPoints));
  open_device(l).polyline(points);
  if (trace_enabled()) trace_line(points_line("pline", points));
}

void text(Layer& l, GsxParameterBlock& block) {
  NormalisedPoint at{block.pts_in[0], block.pts_in[1]};
  l.characters.clear();
  int n = count(block.control[3], kIntInWords);
  for (int i = 0; i < n; ++i) l.characters += static_cast<char>(block.int_in[i]);
  open_device(l).text(at, l.characters);
  if (trace_enabled()) trace_line("text " + point_text(at) + " " + trace_quote(l.characters));
}

void filled_area(Layer& l, GsxParameterBlock& block) {
  auto corners = input_points(l, block, count(block.control[1], kPtsInPoints));
  open_device(l).fill(corners, l.interior);
  if (trace_enabled()) trace_line(points_line("fill", corners));
}

void fill_interior_style(Layer& l, GsxParameterBlock& block) {
  l.interior = block.int_in[0];
  if (trace_enabled()) trace_line("interior " + std::to_string(l.interior));
}

// The functions served while a workstation is open; with none open they are not answered.
struct Function {
  int code;
  void (*serve)(Layer&, GsxParameterBlock&);
};
constexpr std::array<Function, 6> kDrawingFunctions{{
    {2, close_workstation},
    {3, clear_workstation},
    {6, polyline},
    {8, text},
    {9, filled_area},
    {25, fill_interior_style},
}};

std::optional<std::string> read_assign_file() {
  std::ifstream in(find_ignoring_case("ASSIGN.SYS"), std::ios::binary);
  if (!in) return std::nullopt;
  std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) return std::nullopt;
  return text;
}

}  // namespace

void gsx_call(GsxParameterBlock& block) {
  trace_flush_text();
  Layer& l = layer();
  if (!l.loaded) return;
  int code = block.control[0];
  if (code == kOpenWorkstation) {
    open_workstation(l, block);
    return;
  }
  if (!l.open_driver) return;
  for (const Function& function : kDrawingFunctions) {
    if (function.code == code) function.serve(l, block);
  }
}

bool gsx_load() {
  gsx_unload();
  Layer& l = layer();
  l.assignment.reset();
  std::optional<std::string> text = read_assign_file();
  if (!text) return false;
  l.assignment = parse_assignment(*text);
  if (!l.assignment) return false;
  screen_backend().set_raster(l.assignment->drivers.at(kScreenWorkstation).raster);
  if (l.assignment->drivers.contains(kPrinterWorkstation)) {
    l.printer = std::make_unique<PrinterDriver>();
  }
  if (l.assignment->drivers.contains(kPlotterWorkstation)) {
    l.plotter = std::make_unique<PlotterDriver>();
  }
  l.loaded = true;
  return true;
}

bool gsx_loaded() {
  return layer().loaded;
}

void gsx_unload() {
  Layer& l = layer();
  trace_flush();
  if (l.open_driver) open_device(l).close();
  l.open_driver.reset();
  l.printer.reset();
  l.plotter.reset();
  l.output_failed = false;
  l.loaded = false;
}

bool gsx_output_failed() {
  return layer().output_failed;
}

bool gsx_assigned(int workstation) {
  const Layer& l = layer();
  return l.assignment && l.assignment->drivers.contains(workstation);
}

}  // namespace platform
