#pragma once
// The graphics layer once loaded, as gsx.exe left it resident: the assignment ASSIGN.SYS gave,
// a driver for each workstation it names, and the one workstation open at a time. Loading and
// unloading make and end the printer and plotter drivers; the screen's driver is the screen
// back end in use.

#include <memory>
#include <optional>

#include "platform/gsx/assign_file.h"
#include "platform/gsx/plotter_driver.h"
#include "platform/gsx/printer_driver.h"
#include "platform/gsx/tracing_device.h"

namespace platform {

/// The drivers of the loaded layer and its open workstation.
class LoadedLayer {
 public:
  /// Reads ASSIGN.SYS, binds its drivers and sets the screen's raster; false when it cannot
  /// (the layer then stays unloaded). Unloads first.
  bool load();
  /// Closes the open workstation without tracing it and ends the printer and plotter; the
  /// assignment stays, for assigned().
  void unload();
  /// Whether the layer is loaded (it answers only then).
  bool loaded() const { return loaded_; }
  /// Whether the assignment last loaded names a driver for the workstation.
  bool assigned(int workstation) const;
  /// Whether the printer or plotter could not write its output at its last close.
  bool output_failed() const { return output_failed_; }
  /// The file the printer or plotter wrote at its last close ("" when none).
  const std::string& output_name() const { return output_name_; }
  /// Why the last load failed; "" after one that succeeded.
  const std::string& load_error() const { return load_error_; }

  /// Opens the workstation with this fill interior, closing the one open before; what it
  /// answered as integer output 0, or nullopt when no driver serves it (nothing changes).
  std::optional<int> open(int workstation, int interior);
  /// Closes the open workstation, noting whether a printer or plotter wrote its output.
  void close();
  /// The open workstation's device, traced; nullptr when none is open.
  TracingDevice* open_device() { return open_ ? &open_->device : nullptr; }
  /// The fill interior style of the open workstation (function 25 sets it).
  int interior() const { return open_ ? open_->interior : 0; }
  /// Sets the fill interior style of the open workstation.
  void set_interior(int style);

 private:
  /// The one open workstation.
  struct OpenWorkstation {
    DriverKind kind;
    TracingDevice device;
    int interior;
  };
  /// The driver of a kind, untraced.
  Device& driver(DriverKind kind);

  bool loaded_ = false;
  std::optional<Assignment> assignment_;  // as last loaded; kept after unloading
  std::unique_ptr<PrinterDriver> printer_;
  std::unique_ptr<PlotterDriver> plotter_;
  std::optional<OpenWorkstation> open_;
  bool output_failed_ = false;  // of the printer or plotter at its last close
  std::string output_name_;     // what it wrote then
  std::string load_error_;      // why the last load failed
};

/// The one layer of the run.
LoadedLayer& loaded_layer();

}  // namespace platform
