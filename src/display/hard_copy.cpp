#include "display/hard_copy.h"

#include "display/gsx_binding.h"
#include "display/plotting.h"
#include "display/screen_layout.h"
#include "interp/errors.h"
#include "platform/gsx/gsx.h"
#include "platform/pc/console.h"

namespace vexa {
namespace {

constexpr int kEdge = 32767;

/// The border of the plot area on the device, placed with the device's line pitch.
void draw_border() {
  const int bottom = 4 * screen_layout.line_pitch + 600;
  const GsxPoint border[] = {gsx_point(0, bottom), gsx_point(0, kEdge), gsx_point(kEdge, kEdge),
                             gsx_point(kEdge, bottom), gsx_point(0, bottom)};
  draw_polyline(5, border);
}

}  // namespace

void hard_copy(int workstation, const char* text) {
  // Checked before the screen is closed, so that a missing device leaves the screen as it was.
  if (!platform::gsx_assigned(workstation)) {
    fail_statement(workstation == kPrinterWorkstation ? "NO PRINTER ASSIGNED"
                                                      : "NO PLOTTER ASSIGNED");
  }
  close_workstation();
  platform::console_write(text);
  open_workstation(workstation);
  draw_border();
  replot_all();
  close_workstation();
  start_graphics();
  replot_all();
}

}  // namespace vexa
