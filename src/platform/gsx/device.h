#pragma once
// A workstation driver: the device side of the graphics layer. Coordinates are normalised,
// 0 to 32767 on both axes with the origin at the lower left.

#include <span>
#include <string_view>

namespace platform {

/// A point in normalised coordinates.
struct NormalisedPoint {
  int x;
  int y;
  bool operator==(const NormalisedPoint&) const = default;
};

/// What every workstation driver (screen, printer, plotter) does.
class Device {
 public:
  virtual ~Device() = default;
  /// Opens the workstation (function 1).
  virtual void open() = 0;
  /// Closes it (function 2): a printer or plotter writes its picture out now.
  virtual void close() = 0;
  /// Blanks the surface (function 3).
  virtual void clear() = 0;
  /// One solid line through the points (function 6).
  virtual void polyline(std::span<const NormalisedPoint> points) = 0;
  /// Characters from a point, default size, opaque (function 8).
  virtual void text(NormalisedPoint at, std::string_view characters) = 0;
  /// A polygon filled with the background, for interior style 0 (functions 25 and 9).
  virtual void fill(std::span<const NormalisedPoint> corners, int interior) = 0;
};

}  // namespace platform
