#pragma once
// The three panels: A at the bottom, B in the middle, C at the top, each showing the real or the
// imaginary part of its array, scaled between its extreme values.

#include <span>

#include "interp/array_table.h"
#include "interp/workspace.h"

namespace vexa {

/// Draws one part of a panel's array; with SUPPRESS on it may flatten values (they change).
void plot_panel(Panel panel, ArrayPart part, std::span<double, kPoints> values);

/// Plots A, B and C, each with the part its panel showed last.
void replot_all();

/// The array behind a panel.
SignalArray& panel_array(Panel panel);

}  // namespace vexa
