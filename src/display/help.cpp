#include "display/help.h"

#include "display/gsx_binding.h"
#include "display/line_editor.h"
#include "display/message_line.h"
#include "display/plotting.h"
#include "display/screen_layout.h"
#include "interp/workspace.h"
#include "platform/pc/keyboard.h"
#include "signal/program_data.h"

namespace vexa {
namespace {

using platform::kEscape;
constexpr int kFirstLineY = 30000;
constexpr const char* kPressAnyKey = "Press any key to continue";
constexpr char kHelpHint[] = "For a short summary of command type HELP";

/// How each class lays out the help pages and the summary.
struct HelpLayout {
  int help_x;
  int help_pages[3];  ///< lines of each page; 0: no such page
  int skipped_lines;  ///< lines read and not shown before the third page
  int summary_x;
  int summary_lines;
  bool summary_hint;  ///< the HELP hint under the summary
};

constexpr HelpLayout kWideHelp{2000, {29, 14, 0}, 0, 2350, 24, false};
constexpr HelpLayout kNarrowHelp{400, {13, 13, 13}, 3, 400, 12, true};

const HelpLayout& help_layout() {
  return wide_class() ? kWideHelp : kNarrowHelp;
}

int line_step() {
  return screen_layout.line_pitch + 150;
}

/// Blanks everything above the upper separator.
void erase_plot_area() {
  erase_rectangle(200, 4 * screen_layout.line_pitch + 1000, 32600, 32600);
}

/// The next text line of vexa.dat from where it stands; its length, or -1 at the end of the file.
int read_help_line(char (&line)[kTextLineSize]) {
  return read_text_line(workspace.program_data_file.get(), line);
}

/// Reads count lines of vexa.dat and draws them from the first line's y down; returns the y of
/// the line after them.
int draw_lines(int x, int count) {
  int y = kFirstLineY;
  for (int i = 0; i < count; ++i, y -= line_step()) {
    char line[kTextLineSize];
    int length = read_help_line(line);
    if (length >= 0) draw_text(line, x, y, length);
  }
  return y;
}

void skip_lines(int count) {
  char line[kTextLineSize];
  for (int i = 0; i < count; ++i) read_help_line(line);
}

int wait_for_key() {
  show_message(kPressAnyKey);
  return read_key();
}

/// The frame around the first three lines of the summary.
void draw_summary_frame() {
  const int w = screen_layout.char_width;
  const int p = screen_layout.line_pitch;
  const bool wide = wide_class();
  const int x0 = wide ? 23 * w - 300 : 8700 - 4 * w;
  const int x1 = wide ? 64 * w + 700 : 2 * w + 24567;
  const int y0 = wide ? p + 30500 : 32100;
  const int y1 = wide ? 29000 - 2 * p : 25800;
  const GsxPoint frame[] = {gsx_point(x0, y0), gsx_point(x1, y0), gsx_point(x1, y1),
                            gsx_point(x0, y1), gsx_point(x0, y0)};
  draw_polyline(5, frame);
}

/// Pages 2 and 3 of HELP; false when Esc asked to leave early.
bool show_later_pages(const HelpLayout& layout) {
  erase_plot_area();
  draw_lines(layout.help_x, layout.help_pages[1]);
  if (layout.help_pages[2] == 0) return true;
  if (wait_for_key() == kEscape) return false;
  erase_plot_area();
  skip_lines(layout.skipped_lines);
  draw_lines(layout.help_x, layout.help_pages[2]);
  return true;
}

}  // namespace

void show_help() {
  const HelpLayout& layout = help_layout();
  erase_plot_area();
  seek_program_data(workspace.program_data_file.get(), kHelpOffset);
  draw_lines(layout.help_x, layout.help_pages[0]);
  if (wait_for_key() != kEscape && show_later_pages(layout)) wait_for_key();
  erase_plot_area();
  show_message(" ");
  replot_all();
}

void show_summary() {
  const HelpLayout& layout = help_layout();
  erase_plot_area();
  seek_program_data(workspace.program_data_file.get(), kSummaryOffset);
  int next_y = draw_lines(layout.summary_x, layout.summary_lines);
  if (layout.summary_hint) draw_text(kHelpHint, 200, next_y, sizeof kHelpHint - 1);
  draw_summary_frame();
  // A key script holds only statements: its run passes the summary without a key.
  if (!platform::keys_from_script()) wait_for_key();
  erase_plot_area();
  show_message(" ");
}

}  // namespace vexa
