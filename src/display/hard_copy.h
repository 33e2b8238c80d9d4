#pragma once
// PRINT and PLOT: the plot area copied to the printer or plotter workstation.

namespace vexa {

/// Closes the screen, draws the border and panels on the workstation, reopens the screen, and
/// ends the statement with the notice of the file written ("PRINTED vexa-print-001.pdf"), whose
/// name also follows text on the console.
[[noreturn]] void hard_copy(int workstation, const char* text);

}  // namespace vexa
