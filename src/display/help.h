#pragma once
// The HELP pages and the opening summary, drawn in the plot area from vexa.dat.

namespace vexa {

/// The HELP command: pages through the help text, then replots the panels.
void show_help();

/// The opening summary with its frame, shown once after the screen is set up.
void show_summary();

}  // namespace vexa
