#include "files/file_viewer.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "display/line_editor.h"
#include "display/message_line.h"
#include "display/plotting.h"
#include "files/number_reader.h"
#include "interp/errors.h"
#include "interp/workspace.h"
#include "platform/pc/file_checks.h"

namespace vexa {
namespace {

constexpr const char* kReadError = "ERROR READING DATA FILE";
/// What the range of the last window follows: the first point and one past the last.
constexpr const char* kEndLabel = "End of file ";
constexpr const char* kRangeLabel = "";

/// How far one scroll moves the window: half its width.
constexpr int kScroll = kPoints / 2;

/// The viewer while it runs. The counter is 64-bit so that no file is long enough to overflow it.
struct Viewer {
  NumberReader reader;
  bool end_of_data = false;
  std::int64_t points_taken = 0;
  double current_value = 0.0;
};

/// Reads one number into the current value: 0 when one was read, -1 otherwise.
int read_next_value(Viewer& viewer) {
  return viewer.reader.next(viewer.current_value) ? 0 : -1;
}

/// The next point of the window: the next number, or 0.0 from the end of the data on.
double take_next_point(Viewer& viewer) {
  if (!viewer.end_of_data && read_next_value(viewer) != 0) viewer.end_of_data = true;
  if (viewer.end_of_data) viewer.current_value = 0.0;
  ++viewer.points_taken;
  return viewer.current_value;
}

/// The window is always drawn as A's real part, whatever the panel showed before.
void draw_window() {
  plot_panel(Panel::a, ArrayPart::real, workspace.a.re);
}

/// Shows the points of the window after the prefix: the first and one past the last, counting
/// the zeros after the data. Written with to_chars, a scroll's cost being mostly drawing.
void show_range(const char* prefix, const Viewer& viewer) {
  char label[64];
  char* const end = label + sizeof label - 1;
  const std::size_t length = std::strlen(prefix);
  std::memcpy(label, prefix, length);
  char* out = std::to_chars(label + length, end, viewer.points_taken - kPoints).ptr;
  *out++ = '-';
  out = std::to_chars(out, end, viewer.points_taken).ptr;
  *out = '\0';
  show_message(label);
}

/// Moves the upper half of the window down and fills the upper half with the next points.
void scroll_window(Viewer& viewer) {
  auto& window = workspace.a.re;
  for (int i = 0; i < kScroll; ++i) {
    double point = take_next_point(viewer);
    window[i] = window[i + kScroll];
    window[i + kScroll] = point;
  }
}

/// The viewer proper; the file is closed when it returns.
void view_data_file(FileHandle file) {
  Viewer viewer{NumberReader(file.get())};
  for (double& point : workspace.a.re) point = take_next_point(viewer);
  draw_window();
  if (viewer.end_of_data) return show_range(kEndLabel, viewer);
  show_message("S to scroll any key stops");
  for (;;) {
    int key = read_key();
    if (key != 'S' && key != 's') return show_message(" ");
    scroll_window(viewer);
    draw_window();
    if (viewer.end_of_data) return show_range(kEndLabel, viewer);
    show_range(kRangeLabel, viewer);
  }
}

/// Opens the named data file. The line editor gives names in capitals, and names here are
/// case-sensitive: a name that does not open as typed is looked up by its lower-case form, then
/// ignoring case.
FileHandle open_data_file(const char* name) {
  FileHandle file(platform::open_regular_file(name));
  if (file == nullptr) {
    std::string resolved = platform::resolve_typed_path(name);
    if (resolved != name) file.reset(platform::open_regular_file(resolved.c_str()));
  }
  if (file == nullptr) fail_statement(kReadError);
  return file;
}

}  // namespace

void file_command() {
  show_message("Enter file name below");
  char name[kTextBufferSize];
  read_line(name, workspace.history_lines);
  view_data_file(open_data_file(name));
  workspace.a.im.fill(0.0);
}

}  // namespace vexa
