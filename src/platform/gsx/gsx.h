#pragma once
// The graphics driver layer: one entry point taking a parameter block, as the DOS interrupt did.
// Serves functions 1 open workstation, 2 close, 3 clear, 6 polyline, 8 text, 9 filled area and
// 25 fill interior style. Not loaded, it does not answer (control word 2 stays as set).
// One workstation is open at a time: opening one closes the one before; functions 2 to 25 with
// no workstation open, and any other function, are not served. A workstation ASSIGN.SYS gives no
// known driver is not answered. Counts are taken up to the sizes the binding gives its arrays
// (100 integer inputs, 256 input points); a negative count is none.

#include <cstdint>

namespace platform {

/// Five arrays of signed 16-bit words, as the binding fills them.
struct GsxParameterBlock {
  std::int16_t* control;  ///< 0 function, 1 input points, 2 output points, 3 integer inputs
  std::int16_t* int_in;
  std::int16_t* pts_in;  ///< x then y of each point
  std::int16_t* int_out;
  std::int16_t* pts_out;
};

/// Serves one call of the loaded layer; does nothing when the layer is not loaded.
void gsx_call(GsxParameterBlock& block);

/// Stands in for running gsx.exe: reads ASSIGN.SYS from the current directory (whatever the case
/// of its name), binds a driver to each workstation it names and starts the screen back end.
/// Returns false when it cannot (no ASSIGN.SYS, no screen line, a known driver named for a
/// workstation it does not serve). Loading again first unloads.
bool gsx_load();

/// Whether the layer is loaded.
bool gsx_loaded();

/// Unloads the layer, closing any open workstation. The screen back end stays (console text
/// after unloading still needs it); reset_screen_backend() ends it.
void gsx_unload();

/// Whether ASSIGN.SYS, as last loaded, names a driver for the workstation.
bool gsx_assigned(int workstation);

/// Whether the printer or plotter could not write its output (its file) when it was last
/// closed; false after a close that wrote it, and until a printer or plotter is first closed.
bool gsx_output_failed();

}  // namespace platform
