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
#include "platform/gsx/first_use.h"
#include "platform/gsx/gsx.h"
#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/search_folders.h"
#include "platform/screen_backend.h"
#include "platform/unwritten_outputs.h"
#include "signal/operand_loader.h"
#include "signal/program_data.h"

namespace vexa {
namespace {

void clear_statement_state() {
  workspace.constant_table.in_use.fill(0);
  workspace.array_stack.in_use.fill(0);
}

constexpr const char* kProgramDataName = "vexa.dat";

// One line a message: the input line of the last key read (the statement's Enter, or the key
// that ended a command's own input), the statement as it was taken, the message.
void report_to_standard_error(const char* message) {
  std::fprintf(stderr, "vexa: line %d: %s: %s\n", platform::input_line(),
               workspace.statement_buffer, message);
}

// A script's line: where the key read last stands in it (file and line, or -e and which), the
// statement as it was taken (none for a line refused before it was taken), the message.
void report_script_place(const char* statement, const char* message) {
  const platform::ScriptPlace place = platform::script_place();
  std::fprintf(stderr, "vexa: %.*s:%d: %s%s%s\n", static_cast<int>(place.name.size()),
               place.name.data(), place.line, statement, *statement == '\0' ? "" : ": ", message);
}

void report_script_line(const char* message) {
  report_script_place(workspace.statement_buffer, message);
}

// Statement ends are caught here and only here: the message is shown and the loop goes on. A
// script reads the script text of the end where it has one.
void show_abort(const StatementAbort& abort, const RunMode& mode) {
  if (abort.beep) beep();
  if (abort.message == nullptr) return;
  if (mode.sink != nullptr) {
    show_message(abort.message);
    return note_statement_message(abort.message);
  }
  if (!mode.scripted || abort.script_text == nullptr) return show_report(abort.message);
  show_message(abort.message);
  report_script_line(abort.script_text);
}

// Whether the messages of the message line also go to standard error, and how: a script's with
// their place in it; with no screen to show them, with their input line.
MessageReporter reporter_for(const RunMode& mode) {
  if (mode.sink != nullptr) return note_statement_message;
  if (mode.scripted) return report_script_line;
  return platform::screen_backend_headless() ? report_to_standard_error : nullptr;
}

// What a script reads of the console text that ends a run ("\aERROR ...", "\nERROR LOADING
// GSX"): its words, on a line of their own, with why the graphics layer could not load.
void report_console_text_to_script(const char* console_text) {
  std::string text = console_text;
  const auto is_space = [](char ch) { return ch == '\a' || ch == '\n' || ch == ' '; };
  while (!text.empty() && is_space(text.front())) text.erase(0, 1);
  while (!text.empty() && is_space(text.back())) text.pop_back();
  if (text.empty()) return;
  const bool gsx = std::strcmp(console_text, kLoadingGsxEnd) == 0;
  const std::string why = gsx ? platform::gsx_load_error() : "";
  std::fprintf(stderr, "vexa: %s%s%s\n", text.c_str(), why.empty() ? "" : ": ", why.c_str());
}

// A script reads why its run ended where a user reads the console, and where a Ctrl-C among
// its keys stood.
void report_end_to_script(const ProgramEnd& end) {
  if (end.console_text != nullptr) report_console_text_to_script(end.console_text);
  if (end.status == kInterruptStatus) report_script_place("", "ended by Ctrl-C");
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
  if (platform::screen_backend_failed()) end_program(1, kLoadingGsxEnd);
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

namespace {

// A statement read, run and plotted, kept out of line: the browser edition's exceptions pass
// through the page's script at every call made inside a try block, so the statement's calls are
// made from here, where there is none, and run_statement_line's try block holds this one call.
[[gnu::noinline]] void read_and_run_statement() {
  clear_statement_state();
  read_line(workspace.statement_buffer, workspace.history_lines);
  tokenize_line(workspace.statement_buffer, workspace.token_list);
  run_statement(workspace.token_list);
  plot_statement_result();
}

// The statements, one after another until one ends the run; out of line for the same reason.
[[gnu::noinline, noreturn]] void run_statements(const RunMode& mode) {
  for (;;) run_one_statement(mode);
}

// Runs one statement line; whether it failed (a failure beeps; a notice, "EMPTY string" or the
// file a hard copy wrote, does not).
bool run_statement_line(const RunMode& mode) {
  try {
    read_and_run_statement();
    return false;
  } catch (const StatementAbort& abort) {
    show_abort(abort, mode);
    if (mode.strict && abort.beep) end_program(1);
    return abort.beep;
  }
}

// The statement's record: an end of the program is recorded on its way past to the place that
// handles it.
void run_recorded_statement(const RunMode& mode) {
  begin_statement_record();
  Outcome outcome = Outcome::done;
  try {
    if (run_statement_line(mode)) outcome = Outcome::error;
  } catch (const FatalError& fatal) {
    note_statement_message((std::string("ERROR ") + fatal.message).c_str());
    mode.sink(finish_statement_record(Outcome::ended));
    throw;
  } catch (const ProgramEnd&) {
    // The end of input between statements belongs to no statement.
    if (statement_has_line()) mode.sink(finish_statement_record(Outcome::ended));
    throw;
  }
  mode.sink(finish_statement_record(outcome));
}

}  // namespace

void run_one_statement(const RunMode& mode) {
  if (mode.sink != nullptr) return run_recorded_statement(mode);
  run_statement_line(mode);
}

int run_vexa(const RunMode& mode) {
  int status = 0;
  platform::reset_unwritten_outputs();
  try {
    if (mode.first_use) platform::provide_first_use_assignment();
    start_up();
    // A reporter the caller put in place (the browser's transcript) stays where the run has
    // none of its own.
    if (const MessageReporter reporter = reporter_for(mode)) replace_message_reporter(reporter);
    run_statements(mode);
  } catch (const FatalError& fatal) {
    close_workstation();
    report_damaged_program_data(fatal);
    platform::console_write("\aERROR ");
    platform::console_write(fatal.message);
    platform::console_write("\n");
    if (mode.scripted)
      report_console_text_to_script((std::string("ERROR ") + fatal.message).c_str());
    status = 1;  // a fatal error is a failure, whatever the DOS program reported
  } catch (const ProgramEnd& end) {
    close_workstation();
    if (end.console_text != nullptr) platform::console_write(end.console_text);
    if (mode.scripted) report_end_to_script(end);
    status = end.status;
  }
  replace_message_reporter(nullptr);
  platform::gsx_unload();
  platform::reset_screen_backend();
  platform::write_held_snapshot();
  workspace.program_data_file.reset();
  // A script's run that was asked for an output and could not write it has failed, however it
  // ended: what it was run for is missing. The screen closed above, so its snapshot counts.
  if (mode.scripted && status == 0 && platform::output_unwritten()) status = 1;
  return status;
}

}  // namespace vexa
