#include "interp/commands.h"

#include <array>

#include "display/gsx_binding.h"
#include "display/hard_copy.h"
#include "display/help.h"
#include "display/message_line.h"
#include "display/plotting.h"
#include "files/array_files.h"
#include "files/file_viewer.h"
#include "interp/errors.h"
#include "interp/token_codes.h"

namespace vexa {
namespace {

struct ModeCommand {
  TokenCode code;
  std::int16_t Workspace::*flag;
  const char* refusal;
};

constexpr std::array<ModeCommand, 3> kModeCommands = {{
    {code::kFast, &Workspace::fast_conv_flag, "FAST CONV [ON/OFF] ONLY"},
    {code::kComplex, &Workspace::complex_flag, "COMPLEX [ON/OFF] ONLY"},
    {code::kSuppress, &Workspace::suppress_flag, "SUPPRESS [ON/OFF] ONLY"},
}};

// Sets a mode flag from the word after the command; the message line shows the new indicators.
void set_mode(const ModeCommand& mode, TokenCode next) {
  if (next == code::kOn) {
    workspace.*mode.flag = 1;
  } else if (next == code::kOff) {
    workspace.*mode.flag = 0;
  } else {
    fail_statement(mode.refusal);
  }
  show_message(" ");
}

void run_command(const TokenList& list, int pos) {
  const TokenCode command = list[pos];
  for (const ModeCommand& mode : kModeCommands) {
    if (mode.code == command) return set_mode(mode, list[pos + 1]);
  }
  switch (command) {
    case code::kFile:
      return file_command();
    case code::kSave:
      return save_arrays();
    case code::kPrint:
      return hard_copy(kPrinterWorkstation, "\n\nPlease wait, printing graphics screen...");
    case code::kRestore:
      restore_arrays();
      return replot_all();
    case code::kHelp:
      return show_help();
    case code::kPlot:
      return hard_copy(kPlotterWorkstation, "\n\nPlease wait, plotting graphics screen...");
    case code::kExit:
      close_workstation();
      end_program(0);
    default:
      return;  // DEBUG, ON, OFF and the codes without a keyword do nothing
  }
}

}  // namespace

void dispatch_command(TokenList& list, int pos) {
  run_command(list, pos);
  end_statement();
}

}  // namespace vexa
