#include "display/title_pages.h"

#include <cstdio>
#include <optional>
#include <string>

#include "interp/errors.h"
#include "interp/workspace.h"
#include "platform/gsx/assign_file.h"
#include "platform/pc/file_checks.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/search_folders.h"
#include "platform/pc/text_screen.h"
#include "signal/program_data.h"

namespace vexa {
namespace {

using platform::kCtrlC;
using platform::kExtendedKey;
constexpr int kRows = 25;

/// A window of the text screen, inclusive bounds.
struct Window {
  int top, left, bottom, right;
};

constexpr Window kWholeScreen{0, 0, 24, 79};
constexpr Window kLowerPart{13, 1, 23, 77};

void clear(Window window) {
  platform::clear_window(window.top, window.left, window.bottom, window.right);
}

/// Writes the next title lines of vexa.dat at column 0 of the rows first to end - 1.
void print_text_rows(int first, int end) {
  for (int row = first; row < end; ++row) {
    char line[kTextLineSize];
    int length = read_text_line(workspace.program_data_file.get(), line);
    if (length < 0) continue;
    platform::set_cursor(row, 0);
    for (int i = 0; i < length; ++i) platform::teletype(line[i]);
  }
}

/// Waits for a key. Ctrl-C ends the program; so does the end of input, with end_status. A key
/// script holds only statements: its run passes the pages without a key.
void wait_for_key(int end_status) {
  if (platform::keys_from_script()) return;
  int key = platform::read_key_with_break();
  // A function or cursor key is one key press: its second code goes with it.
  if (key == kExtendedKey) key = platform::read_key_with_break();
  if (key == kCtrlC) end_program(kInterruptStatus);
  if (key == platform::kEndOfInput) end_program(end_status);
}

bool assign_file_usable() {
  std::optional<std::string> path = platform::find_assign_file();
  return path && platform::can_read_write(*path);
}

// A script reads why its run ends where a user reads the page: ASSIGN.SYS missing from every
// folder looked in, or not a file that can be written.
void report_unusable_assign_file() {
  if (!platform::keys_from_script()) return;
  const std::optional<std::string> path = platform::find_assign_file();
  if (!path) {
    std::fprintf(stderr, "vexa: %s not found in %s\n", platform::kAssignFileName,
                 platform::folder_list(platform::assign_file_folders()).c_str());
  } else {
    std::fprintf(stderr, "vexa: %s is read-only or not a regular file\n", path->c_str());
  }
}

}  // namespace

void show_title_pages() {
  seek_program_data(workspace.program_data_file.get(), kTitleOffset);
  clear(kWholeScreen);
  print_text_rows(0, kRows);
  wait_for_key(0);
  clear(kLowerPart);
  print_text_rows(13, kRows);
  wait_for_key(0);
  if (!assign_file_usable()) {
    // The page that explains the missing file; the program ends with status 1 whatever key.
    report_unusable_assign_file();
    clear(kLowerPart);
    print_text_rows(13, kRows);
    wait_for_key(1);
    end_program(1);
  }
  clear(kWholeScreen);
}

}  // namespace vexa
