#include "interp/main_loop.h"

#include <array>

#include "display/gsx_binding.h"
#include "display/help.h"
#include "display/line_editor.h"
#include "display/message_line.h"
#include "display/plotting.h"
#include "display/screen_layout.h"
#include "display/title_pages.h"
#include "interp/errors.h"
#include "interp/evaluator.h"
#include "interp/token_codes.h"
#include "interp/tokenizer.h"
#include "interp/workspace.h"
#include "platform/gsx/gsx.h"
#include "platform/pc/console.h"
#include "platform/screen_backend.h"
#include "signal/program_data.h"

namespace vexa {
namespace {

struct PlotRow {
  char first;
  char second;  // 0: any
  Panel panel;
  ArrayPart part;
};

constexpr std::array<PlotRow, 6> kPlotTargets = {{
    {'a', 0, Panel::a, ArrayPart::real},
    {'b', 0, Panel::b, ArrayPart::real},
    {'c', 0, Panel::c, ArrayPart::real},
    {'i', 'a', Panel::a, ArrayPart::imaginary},
    {'i', 'b', Panel::b, ArrayPart::imaginary},
    {'i', 'c', Panel::c, ArrayPart::imaginary},
}};

void clear_statement_state() {
  workspace.constant_table.in_use.fill(0);
  workspace.array_stack.in_use.fill(0);
}

// Statement ends are caught here and only here: the message is shown and the loop goes on.
void show_abort(const StatementAbort& abort) {
  if (abort.beep) beep();
  if (abort.message != nullptr) show_message(abort.message);
}

}  // namespace

void start_up() {
  workspace.token_list[0] = code::kMarker;
  workspace.token_pos = 1;
  workspace.panel_part[0] = workspace.panel_part[1] = workspace.panel_part[2] = 'r';
  workspace.program_data_file = open_program_data("vexa.dat");
  show_title_pages();
  start_graphics();
  show_summary();
}

void plot_statement_result() {
  const char* target = workspace.plot_target;
  for (const PlotRow& row : kPlotTargets) {
    if (row.first != target[0] || (row.second != 0 && row.second != target[1])) continue;
    SignalArray& array = panel_array(row.panel);
    auto& values = row.part == ArrayPart::real ? array.re : array.im;
    plot_panel(row.panel, row.part, std::span<double, kPoints>(values));
    return;
  }
}

void run_one_statement() {
  try {
    clear_statement_state();
    read_line(workspace.statement_buffer, workspace.history_lines);
    tokenize_line(workspace.statement_buffer, workspace.token_list);
    run_statement(workspace.token_list);
    plot_statement_result();
  } catch (const StatementAbort& abort) {
    show_abort(abort);
  }
}

int run_vexa() {
  int status = 0;
  try {
    start_up();
    for (;;) run_one_statement();
  } catch (const FatalError& fatal) {
    close_workstation();
    platform::console_write("\aERROR ");
    platform::console_write(fatal.message);
    status = 1;  // a fatal error is a failure, whatever the DOS program reported
  } catch (const ProgramEnd& end) {
    close_workstation();
    if (end.console_text != nullptr) platform::console_write(end.console_text);
    status = end.status;
  }
  platform::gsx_unload();
  platform::reset_screen_backend();
  workspace.program_data_file.reset();
  return status;
}

}  // namespace vexa
