#include "interp/main_loop.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "display/gsx_binding.h"
#include "display/help.h"
#include "display/line_editor.h"
#include "display/message_line.h"
#include "display/plotting.h"
#include "display/screen_layout.h"
#include "display/title_pages.h"
#include "interp/array_table.h"
#include "interp/errors.h"
#include "interp/evaluator.h"
#include "interp/token_codes.h"
#include "interp/tokenizer.h"
#include "interp/workspace.h"
#include "platform/gsx/gsx.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/search_folders.h"
#include "platform/screen_backend.h"
#include "signal/operand_loader.h"
#include "signal/program_data.h"

namespace vexa {
namespace {

void clear_statement_state() {
  workspace.constant_table.in_use.fill(0);
  workspace.array_stack.in_use.fill(0);
}

constexpr const char* kProgramDataName = "vexa.dat";

// Statement ends are caught here and only here: the message is shown and the loop goes on.
void show_abort(const StatementAbort& abort) {
  if (abort.beep) beep();
  if (abort.message != nullptr) show_report(abort.message);
}

// Whether the messages of the message line also go to standard error, where a script reads
// them: with no screen to show them, or keys from a script.
bool reports_to_standard_error(const RunMode& mode) {
  return mode.scripted || platform::screen_backend_headless();
}

// One line a message: the input line of the last key read (the statement's Enter, or the key
// that ended a command's own input), the statement as it was taken, the message.
void report_to_standard_error(const char* message) {
  std::fprintf(stderr, "vexa: line %d: %s: %s\n", platform::input_line(),
               workspace.statement_buffer, message);
}

// vexa.dat from the first folder that holds one; a file found but not whole is not passed over.
void open_first_program_data() {
  // The working directory, the first folder, is looked in alone first: the others are worked
  // out (each resolved, a system call for each part of its path) only when it holds none.
  std::optional<std::string> path =
      platform::find_in_folders({platform::working_directory()}, kProgramDataName, false);
  const std::vector<std::string> folders =
      path ? std::vector<std::string>{} : platform::program_data_folders();
  if (!path) path = platform::find_in_folders(folders, kProgramDataName, false);
  if (!path) {
    std::fprintf(stderr, "vexa: %s not found in %s\n", kProgramDataName,
                 platform::folder_list(folders).c_str());
    fatal_error(kReadingProgramFiles);
  }
  workspace.program_data_file = open_program_data(path->c_str());
  if (!workspace.program_data_file) {
    std::fprintf(stderr, "vexa: cannot read %s: it is not a regular file of %ld bytes\n",
                 path->c_str(), kProgramDataSize);
    fatal_error(kReadingProgramFiles);
  }
  // The waveforms are read once, here, so that a statement reads no file for its operands.
  load_waveform_tables();
}

// A vexa.dat that opened but could not be read through is damaged or cut short: standard error
// names it (as the open file's path, which the kernel keeps).
void report_damaged_program_data(const FatalError& fatal) {
  if (std::strcmp(fatal.message, kReadingProgramFiles) != 0 || !workspace.program_data_file) return;
  const std::string link =
      "/proc/self/fd/" + std::to_string(fileno(workspace.program_data_file.get()));
  std::error_code error;
  const std::string path = std::filesystem::read_symlink(link, error).string();
  std::fprintf(stderr, "vexa: cannot read %s: it is damaged or cut short\n",
               error ? kProgramDataName : path.c_str());
}

}  // namespace

void start_up() {
  // A window that cannot open ends the run as a graphics layer that cannot load does, before
  // anything waits for keys that would never come.
  if (platform::screen_backend_failed()) end_program(1, "\nERROR LOADING GSX");
  workspace.token_list[0] = code::kMarker;
  workspace.token_pos = 1;
  workspace.panel_part[0] = workspace.panel_part[1] = workspace.panel_part[2] = 'r';
  open_first_program_data();
  show_title_pages();
  start_graphics();
  show_summary();
}

void plot_statement_result() {
  const ArrayName* name = find_plot_target(workspace.plot_target);
  if (name == nullptr) return;
  SignalArray& array = workspace.*name->array;
  auto& values = name->part == ArrayPart::real ? array.re : array.im;
  plot_panel(name->panel, name->part, std::span<double, kPoints>(values));
}

void run_one_statement(const RunMode& mode) {
  try {
    clear_statement_state();
    read_line(workspace.statement_buffer, workspace.history_lines);
    tokenize_line(workspace.statement_buffer, workspace.token_list);
    run_statement(workspace.token_list);
    plot_statement_result();
  } catch (const StatementAbort& abort) {
    show_abort(abort);
    // A failure beeps; a notice ("EMPTY string", the file a hard copy wrote) does not.
    if (mode.strict && abort.beep) end_program(1);
  }
}

int run_vexa(const RunMode& mode) {
  int status = 0;
  try {
    start_up();
    if (reports_to_standard_error(mode)) replace_message_reporter(report_to_standard_error);
    for (;;) run_one_statement(mode);
  } catch (const FatalError& fatal) {
    close_workstation();
    report_damaged_program_data(fatal);
    platform::console_write("\aERROR ");
    platform::console_write(fatal.message);
    platform::console_write("\n");
    status = 1;  // a fatal error is a failure, whatever the DOS program reported
  } catch (const ProgramEnd& end) {
    close_workstation();
    if (end.console_text != nullptr) platform::console_write(end.console_text);
    status = end.status;
  }
  replace_message_reporter(nullptr);
  platform::gsx_unload();
  platform::reset_screen_backend();
  workspace.program_data_file.reset();
  return status;
}

}  // namespace vexa
