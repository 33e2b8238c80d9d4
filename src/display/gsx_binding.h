#pragma once
// The drawing operations of VEXA over the graphics layer, filling the parameter block as the
// GSX binding defines it. Opening a workstation loads the layer when it does not answer and sets
// the character size of the screen class found.

#include <cstdint>

#include "platform/gsx/gsx.h"

namespace vexa {

using platform::kPlotterWorkstation;
using platform::kPrinterWorkstation;
using platform::kScreenWorkstation;

/// A point of a polyline in normalised coordinates.
struct GsxPoint {
  std::int16_t x;
  std::int16_t y;
};

/// A point from plain coordinates (all drawing stays within 0 to 32767).
constexpr GsxPoint gsx_point(int x, int y) {
  return GsxPoint{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
}

/// The console text of a graphics layer that cannot be loaded, which ends the run with status 1.
inline constexpr const char* kLoadingGsxEnd = "\nERROR LOADING GSX";

/// Most points one polyline call takes.
inline constexpr int kPolylineBatch = 200;

/// Opens workstation id (function 1), loading the layer when it does not answer; sets
/// `char_width` and `line_pitch` for its class and clears it. "\nERROR LOADING GSX" (status 1)
/// when the layer cannot be loaded; fatal "UNDEFINED GRAPHICS CARD" for an unknown width.
void open_workstation(int id);

/// Closes the open workstation (function 2); harmless when none is open.
void close_workstation();

/// Blanks the open workstation (function 3).
void clear_workstation();

/// One solid line through n points, sent in batches of at most 200 (function 6).
void draw_polyline(int n, const GsxPoint* points);

/// n characters of text from (x, y) (function 8).
void draw_text(const char* text, int x, int y, int n);

/// Fills a rectangle with the background (functions 25 and 9).
void erase_rectangle(int x1, int y1, int x2, int y2);

/// Puts the binding back as at the start of a run: every word of the parameter block 0 and no
/// workstation open (tests).
void reset_gsx_binding();

}  // namespace vexa
