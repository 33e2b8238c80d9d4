#pragma once
// HP-GL, the language of the pen plotter, as the HP 7470A takes it: a picture becomes one
// program that initialises the plotter (IN), takes pen 1 (SP1), plots in absolute plotter units
// (PA), lifts and lowers the pen along each line (PU, PD), writes each text with LB ended by ETX
// (the 7470A's default label terminator), and ends by lifting the pen and putting it away
// (PU; SP0;).
//
// The normalised space fills the plotter's whole area: x 0..32767 onto 0..10300 and y 0..32767
// onto 0..7650 plotter units (0.025 mm), the hard-clip limits that A4 and letter paper share.
// The aspect is not kept exactly: the area is 1.346 wide for 1 high, the screen it copies 4:3,
// within 1 % of each other, so the copy has the screen's shape and uses all of the paper.
// Characters are sized (SI) so that the plotter's character cell, 1.5 character widths by 2
// character heights, is the device's cell.

#include <string>

#include "platform/render/picture.h"

namespace platform {

/// The plotter's area in plotter units, from 0 to these.
inline constexpr int kPlotterWidthUnits = 10300;
inline constexpr int kPlotterHeightUnits = 7650;

/// The label terminator, ETX.
inline constexpr char kLabelTerminator = '\x03';

/// A point in plotter units.
struct PlotterPoint {
  int x;
  int y;
  bool operator==(const PlotterPoint&) const = default;
};

/// A normalised point in plotter units, rounded to the nearest unit.
PlotterPoint plotter_point(NormalisedPoint p);

/// The HP-GL program that plots the picture's lines and texts with pen 1, one instruction a
/// line; its fills are left out (a pen draws no background, and the picture has already dropped
/// whatever a fill covered whole). Characters outside 32 to 126 are written as "?".
std::string hpgl_program(const Picture& picture, const TextMetrics& metrics);

}  // namespace platform
