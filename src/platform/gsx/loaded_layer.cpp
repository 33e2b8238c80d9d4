#include "platform/gsx/loaded_layer.h"

#include "platform/gsx/gsx.h"
#include "platform/screen_backend.h"
#include "platform/trace.h"

namespace platform {
namespace {

// The screen's driver: the back end in use, looked up at each call, so that a back end
// installed in the meantime is the one drawn on.
class ScreenDriver final : public Device {
 public:
  void open() override { screen_backend().open(); }
  void close() override { screen_backend().close(); }
  void clear() override { screen_backend().clear(); }
  void polyline(std::span<const NormalisedPoint> points) override {
    screen_backend().polyline(points);
  }
  void text(NormalisedPoint at, std::string_view characters) override {
    screen_backend().text(at, characters);
  }
  void fill(std::span<const NormalisedPoint> corners, int interior) override {
    screen_backend().fill(corners, interior);
  }
  bool keeps_drawing() const override { return screen_backend().keeps_drawing(); }
};

}  // namespace

bool LoadedLayer::load() {
  unload();
  assignment_.reset();
  load_error_.clear();
  const std::optional<std::string> path = find_assign_file();
  std::optional<std::string> text = read_assign_file();
  if (!text) {
    load_error_ = path ? "cannot read " + *path : std::string("no ") + kAssignFileName;
    return false;
  }
  assignment_ = parse_assignment(*text);
  if (!assignment_) {
    load_error_ =
        *path + " assigns no screen driver, or a driver to a workstation it does not serve";
    return false;
  }
  screen_backend().set_raster(assignment_->drivers.at(kScreenWorkstation).raster);
  if (assigned(kPrinterWorkstation)) printer_ = std::make_unique<PrinterDriver>();
  if (assigned(kPlotterWorkstation)) plotter_ = std::make_unique<PlotterDriver>();
  loaded_ = true;
  return true;
}

void LoadedLayer::unload() {
  trace_flush();
  if (open_) driver(open_->kind).close();
  open_.reset();
  printer_.reset();
  plotter_.reset();
  output_failed_ = false;
  output_name_.clear();
  loaded_ = false;
}

bool LoadedLayer::assigned(int workstation) const {
  return assignment_ && assignment_->drivers.contains(workstation);
}

std::optional<int> LoadedLayer::open(int workstation, int interior) {
  if (!assigned(workstation)) return std::nullopt;
  DriverInfo& info = assignment_->drivers.at(workstation);
  // The fitting screen driver chooses at the first opening and keeps its choice, so that the
  // screen comes back in the same class after a hard copy, whatever the terminal does meanwhile.
  if (info.fits) {
    info = fitted_driver(info, screen_backend().ninety_columns_fit());
    screen_backend().set_raster(info.raster);
  }
  // One workstation is open at a time: opening another closes the one before, untraced.
  if (open_) driver(open_->kind).close();
  // Braces, not parentheses: clang 14 has no parenthesised aggregate initialisation.
  open_.emplace(OpenWorkstation{
      info.kind, TracingDevice(driver(info.kind), workstation, info.integer_output_0), interior});
  open_->device.open();
  return info.integer_output_0;
}

void LoadedLayer::close() {
  // The workstation counts as closed before its driver closes.
  const DriverKind kind = open_->kind;
  TracingDevice device = open_->device;
  open_.reset();
  device.close();
  if (kind != DriverKind::kScreen) {
    const PaperDevice& paper = static_cast<PaperDevice&>(driver(kind));
    output_failed_ = paper.output_failed();
    output_name_ = paper.output_name();
  }
}

void LoadedLayer::set_interior(int style) {
  if (!open_) return;
  open_->interior = style;
  open_->device.interior(style);
}

Device& LoadedLayer::driver(DriverKind kind) {
  static ScreenDriver screen;
  switch (kind) {
    case DriverKind::kPrinter:
      return *printer_;
    case DriverKind::kPlotter:
      return *plotter_;
    case DriverKind::kScreen:
      break;
  }
  return screen;
}

LoadedLayer& loaded_layer() {
  static LoadedLayer instance;
  return instance;
}

bool gsx_load() {
  return loaded_layer().load();
}

void gsx_unload() {
  loaded_layer().unload();
}

const std::string& gsx_load_error() {
  return loaded_layer().load_error();
}

bool gsx_assigned(int workstation) {
  return loaded_layer().assigned(workstation);
}

bool gsx_output_failed() {
  return loaded_layer().output_failed();
}

std::string gsx_output_name() {
  return loaded_layer().output_name();
}

}  // namespace platform
