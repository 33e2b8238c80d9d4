#include "interp/commands.h"

#include "display/gsx_binding.h"
#include "display/hard_copy.h"
#include "display/help.h"
#include "display/message_line.h"
#include "display/plotting.h"
#include "files/array_files.h"
#include "files/file_viewer.h"
#include "interp/command_table.h"
#include "interp/errors.h"
#include "interp/token_codes.h"

namespace vexa {
namespace {

// Sets a mode flag from the word after the command; the message line shows the new indicators.
void set_mode(std::int16_t Workspace::*flag, TokenCode next, const char* refusal) {
  if (next == code::kOn) {
    workspace.*flag = 1;
  } else if (next == code::kOff) {
    workspace.*flag = 0;
  } else {
    fail_statement(refusal);
  }
  show_message(" ");
}

}  // namespace

void run_file(const TokenList&, int) {
  file_command();
}

void run_save(const TokenList&, int) {
  save_arrays();
}

void run_print(const TokenList&, int) {
  hard_copy(kPrinterWorkstation, "\n\nPlease wait, printing graphics screen...");
}

void run_restore(const TokenList&, int) {
  restore_arrays();
  replot_all();
}

void run_help(const TokenList&, int) {
  show_help();
}

void run_plot(const TokenList&, int) {
  hard_copy(kPlotterWorkstation, "\n\nPlease wait, plotting graphics screen...");
}

void run_exit(const TokenList&, int) {
  close_workstation();
  end_program(0);
}

void set_fast(const TokenList& list, int pos) {
  set_mode(&Workspace::fast_conv_flag, list[pos + 1], "FAST CONV [ON/OFF] ONLY");
}

void set_complex(const TokenList& list, int pos) {
  set_mode(&Workspace::complex_flag, list[pos + 1], "COMPLEX [ON/OFF] ONLY");
}

void set_suppress(const TokenList& list, int pos) {
  set_mode(&Workspace::suppress_flag, list[pos + 1], "SUPPRESS [ON/OFF] ONLY");
}

void do_nothing(const TokenList&, int) {}

void dispatch_command(TokenList& list, int pos) {
  // The checker hands over only codes of the command range, which the tokenizer takes from the
  // rows. Any other code there would be handed over again by every scan: end the statement.
  const Command* row = find_command(list[pos]);
  if (row == nullptr) fail_statement("INTERNAL ERROR: NO COMMAND");
  row->handler(list, pos);
  end_statement();
}

}  // namespace vexa
