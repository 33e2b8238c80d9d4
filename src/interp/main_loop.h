#pragma once
// Start-up, the main loop that runs one statement a pass, and the whole run of the program.

namespace vexa {

/// Prepares the Workspace, opens vexa.dat, shows the title pages, opens the screen and shows the
/// opening summary.
void start_up();

/// Plots the array part that the completed statement named in `plot_target`.
void plot_statement_result();

/// Runs one statement: reads a line, tokenizes, checks and evaluates it, plots the result.
/// A statement that ends early shows its message (with a beep if asked) and returns.
void run_one_statement();

/// Runs the program from start-up to its end and returns the exit status.
int run_vexa();

}  // namespace vexa
