#pragma once
// The graphics driver layer: one entry point taking a parameter block, as the DOS interrupt did.
// Serves functions 1 open workstation, 2 close, 3 clear, 6 polyline, 8 text, 9 filled area and
// 25 fill interior style. Not loaded, it does not answer (control word 2 stays as set).
// One workstation is open at a time: opening one closes the one before; functions 2 to 25 with
// no workstation open, and any other function, are not served. A workstation ASSIGN.SYS gives no
// known driver is not answered. Counts are taken up to the sizes the binding gives its arrays
// (kIntInWords integer inputs, kPtsInPoints input points); a negative count is none.

#include <cstdint>
#include <string>

namespace platform {

/// The words of the control array that the layer reads or sets, by index.
enum ControlWord : int {
  kFunctionWord = 0,       ///< the function number
  kInputPointsWord = 1,    ///< how many points pts_in holds
  kOutputPointsWord = 2,   ///< how many points pts_out holds: set by an answered open
  kIntegerInputsWord = 3,  ///< how many words int_in holds
};

/// The functions the layer serves.
enum GsxFunction : std::int16_t {
  kOpenWorkstation = 1,
  kCloseWorkstation = 2,
  kClearWorkstation = 3,
  kPolyline = 6,
  kText = 8,
  kFilledArea = 9,
  kFillInteriorStyle = 25,
};

/// Workstation identifiers.
inline constexpr int kScreenWorkstation = 1;
inline constexpr int kPlotterWorkstation = 11;
inline constexpr int kPrinterWorkstation = 21;

/// The integer inputs of open workstation: the workstation identifier, then line type, line
/// colour, marker type, marker colour, font, text colour, fill interior, fill style and fill
/// colour.
inline constexpr int kOpenIntegerInputs = 10;
/// Where the fill interior stands among them.
inline constexpr int kOpenFillInterior = 7;

/// Control word 2 after the layer has answered open workstation.
inline constexpr std::int16_t kOpenAnswerPoints = 6;

/// The sizes the binding gives int_in and pts_in: counts past them are cut, so no call reads
/// past the arrays. A block's int_in holds all kIntInWords words, which the text function may
/// read whatever the count.
inline constexpr int kIntInWords = 100;
inline constexpr int kPtsInPoints = 256;

/// Five arrays of signed 16-bit words, as the binding fills them.
struct GsxParameterBlock {
  std::int16_t* control;  ///< indexed by ControlWord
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

/// Why the last gsx_load() returned false, naming ASSIGN.SYS's path; "" after one that loaded.
const std::string& gsx_load_error();

/// Unloads the layer, closing any open workstation. The screen back end stays (console text
/// after unloading still needs it); reset_screen_backend() ends it.
void gsx_unload();

/// Whether ASSIGN.SYS, as last loaded, names a driver for the workstation.
bool gsx_assigned(int workstation);

/// Whether the printer or plotter could not write its output (its file) when it was last
/// closed; false after a close that wrote it, and until a printer or plotter is first closed.
bool gsx_output_failed();

/// The file the printer or plotter wrote when it was last closed (the plotter's HP-GL file, not
/// its preview); "" when that close failed or none has been closed.
std::string gsx_output_name();

}  // namespace platform
