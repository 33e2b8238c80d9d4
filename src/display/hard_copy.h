#pragma once
// PRINT and PLOT: the plot area copied to the printer or plotter workstation.

namespace vexa {

/// Closes the screen, draws the border and panels on the workstation, reopens the screen.
void hard_copy(int workstation, const char* text);

}  // namespace vexa
