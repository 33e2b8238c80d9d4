#pragma once
// Start-up, the main loop that runs one statement a pass, and the whole run of the program.

#include "interp/statement_record.h"

namespace vexa {

/// Receives the record of each statement as it ends (the machine interface writes it out).
using StatementSink = void (*)(const StatementRecord& record);

/// How a run takes its statements, from the command line.
struct RunMode {
  bool scripted = false;   ///< the statements come from a script (--run, --eval)
  bool strict = false;     ///< the first failed statement ends the run with status 1
  bool first_use = false;  ///< where no ASSIGN.SYS is found, the first-use default is written
  /// Where each statement's record goes (nullptr: none is kept); its messages then go there
  /// and not to standard error.
  StatementSink sink = nullptr;
};

/// Prepares the Workspace, opens vexa.dat, shows the title pages, opens the screen and shows the
/// opening summary.
void start_up();

/// Plots the array part that the completed statement named in `plot_target`.
void plot_statement_result();

/// Runs one statement: reads a line, tokenizes, checks and evaluates it, plots the result.
/// A statement that ends early shows its message (with a beep if asked) and returns; in strict
/// mode a failed statement (one that beeps) ends the program with status 1. With a sink, the
/// statement's record goes there, also when it ends the program.
void run_one_statement(const RunMode& mode = {});

/// Runs the program from start-up to its end and returns the exit status. In headless or
/// scripted use every error and notice of the message line also goes to standard error, one
/// line each with its input line and statement.
int run_vexa(const RunMode& mode = {});

}  // namespace vexa
