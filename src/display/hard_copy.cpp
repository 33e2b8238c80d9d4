#include "display/hard_copy.h"

#include <cstdio>
#include <string>

#include "display/gsx_binding.h"
#include "display/plotting.h"
#include "display/screen_layout.h"
#include "interp/errors.h"
#include "platform/device.h"
#include "platform/gsx/gsx.h"
#include "platform/pc/console.h"
#include "platform/unwritten_outputs.h"
#include "platform/written_files.h"

namespace vexa {
namespace {

constexpr int kEdge = platform::kNormalisedMax;

// What each device is called in its messages.
struct DeviceMessages {
  int workstation;
  const char* unassigned;
  const char* unwritten;
  const char* written;    // before the name of the file written
  const char* companion;  // the extension of a second file written beside it; "" for none
};
constexpr DeviceMessages kDeviceMessages[] = {
    {kPrinterWorkstation, "NO PRINTER ASSIGNED", "ERROR WRITING PRINTER FILE", "PRINTED ", ""},
    {kPlotterWorkstation, "NO PLOTTER ASSIGNED", "ERROR WRITING PLOTTER FILE", "PLOTTED ", ".svg"},
};

// The notice of the file written, kept until the message line has shown it, and what a script
// reads in its place: every file written, in lower case, so that it cannot be taken for an error.
char written_notice[64];
char script_notice[128];

// The name with its extension replaced by extension ("vexa-plot-001.hpgl" -> ".svg").
std::string beside(const std::string& name, const char* extension) {
  return name.substr(0, name.rfind('.')) + extension;
}

// A hard copy asked for and not made: the statement fails, and the run is to say so.
[[noreturn]] void fail_hard_copy(const char* message) {
  platform::note_unwritten_output();
  fail_statement(message);
}

// The messages of the workstation; the plotter's for any but the printer.
const DeviceMessages& messages_of(int workstation) {
  for (const DeviceMessages& messages : kDeviceMessages) {
    if (messages.workstation == workstation) return messages;
  }
  return kDeviceMessages[1];
}

/// The border of the plot area on the device, placed with the device's line pitch.
void draw_border() {
  const int bottom = 4 * screen_layout.line_pitch + 600;
  const GsxPoint border[] = {gsx_point(0, bottom), gsx_point(0, kEdge), gsx_point(kEdge, kEdge),
                             gsx_point(kEdge, bottom), gsx_point(0, bottom)};
  draw_polyline(5, border);
}

}  // namespace

void hard_copy(int workstation, const char* text) {
  const DeviceMessages& messages = messages_of(workstation);
  // Checked before the screen is closed, so that a missing device leaves the screen as it was
  // instead of ending the program when the device will not open.
  if (!platform::gsx_assigned(workstation)) fail_hard_copy(messages.unassigned);
  close_workstation();
  platform::console_write(text);
  open_workstation(workstation);
  draw_border();
  replot_all();
  close_workstation();
  start_graphics();
  replot_all();
  // Reported once the screen is back, so the message has a message line to go on.
  if (platform::gsx_output_failed()) fail_hard_copy(messages.unwritten);
  const std::string name = platform::gsx_output_name();
  platform::console_write(" " + name);
  std::snprintf(written_notice, sizeof written_notice, "%s%s", messages.written, name.c_str());
  std::string files = name;
  platform::note_written_file(name);
  if (*messages.companion != '\0') {
    const std::string companion = beside(name, messages.companion);
    files += " " + companion;
    platform::note_written_file(companion);
  }
  std::snprintf(script_notice, sizeof script_notice, "wrote %s", files.c_str());
  notice_statement(written_notice, script_notice);
}

}  // namespace vexa
