#pragma once
// The frame the page draws, as a flat record of 32-bit integers that the page reads straight
// from the program's memory (web/page.js, readFrame), with no text to format or parse:
//
//   width, height, char width, line height (the cell, normalised), item count,
//   then each item: kind (0 a polyline, 1 text, 2 a background fill), point count n,
//   x0, y0, ... x(n-1), y(n-1), and for text only: character count m, then m characters
//   (as shown: printable ASCII).

#include <cstdint>
#include <vector>

#include "platform/render/picture.h"
#include "platform/render/snapshot.h"

namespace platform {

/// Writes the frame of a picture at a size in pixels with its character cell into out.
void write_frame(std::vector<std::int32_t>& out, SnapshotSize size, TextMetrics cell,
                 const Picture& picture);

}  // namespace platform
