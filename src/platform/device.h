#pragma once
// A workstation driver, the device side of the graphics layer, and the space it draws in.
// Coordinates are normalised, 0 to 32767 on both axes with the origin at the lower left; a
// device maps them onto its own pixels with pixel_x and pixel_y, and places text in character
// cells of its class. Nothing here draws: the terminal, the window, the paper devices and the
// headless screen all build on it.

#include <cmath>
#include <span>
#include <string_view>

namespace platform {

/// The normalised extent of both axes (coordinates run from 0 to kNormalisedExtent - 1).
inline constexpr int kNormalisedExtent = 32768;

/// The largest normalised coordinate: the right and top edges of the space.
inline constexpr int kNormalisedMax = kNormalisedExtent - 1;

/// A point in normalised coordinates.
struct NormalisedPoint {
  int x;
  int y;
  bool operator==(const NormalisedPoint&) const = default;
};

/// The pixel column of normalised x on a surface width_px wide: x * width_px / 32768, rounded
/// down.
inline int pixel_x(int x, int width_px) {
  return static_cast<int>(std::floor(static_cast<double>(x) * width_px / kNormalisedExtent));
}

/// The pixel row of normalised y on a surface height_px high: (32767 - y) * height_px / 32768,
/// rounded down (y grows upwards, rows downwards).
inline int pixel_y(int y, int height_px) {
  return static_cast<int>(
      std::floor(static_cast<double>(kNormalisedMax - y) * height_px / kNormalisedExtent));
}

/// Character cell of a device in normalised units (x advance and line height).
struct TextMetrics {
  int char_width;
  int line_height;
};

/// The cell of the 90-column class: the Hercules-like screen, the printer and the plotter.
inline constexpr TextMetrics kNinetyColumnCell{370, 750};

/// The cell of the 80-column class: the CGA-like screen.
inline constexpr TextMetrics kEightyColumnCell{410, 1600};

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
  /// Whether polyline, text and fill do anything: false for a device that neither shows nor
  /// keeps what is drawn, whose caller may then leave the points and characters unread.
  virtual bool keeps_drawing() const { return true; }
};

}  // namespace platform
