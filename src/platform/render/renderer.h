#pragma once
// Draws a Picture with cairo: the one renderer of the screen snapshot, the window, the printer
// page and the plot preview. The normalised space (0 to 32767, origin lower left) is mapped onto
// a surface width_px x height_px (origin upper left) by pixel_x and pixel_y (platform/device.h);
// lines are drawn
// through the centres of those pixels, so a horizontal or vertical line lights one row or column
// at a line width of 1. Text is a fixed monospace font, each character centred in its own cell
// (the k-th at x + k * char_width), on an opaque box of the cell height.
//
//   cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 720, 540);
//   cairo_t* cr = cairo_create(surface);
//   platform::render_picture(cr, picture, 720, 540, platform::kNinetyColumnCell);

#include <cairo.h>

#include "platform/render/picture.h"

namespace platform {

/// A colour, each channel 0 to 1.
struct Rgb {
  double red;
  double green;
  double blue;
};

/// How a rendering looks: its background (also what fills erase to), its ink and line width.
struct RenderStyle {
  Rgb background;
  Rgb ink;
  double line_width_px;  ///< in surface units
};

/// The screen: white lines and text on black.
inline constexpr RenderStyle kScreenStyle{{0, 0, 0}, {1, 1, 1}, 1.0};

/// The fixed monospace face: DejaVu Sans Mono read from its file with FreeType when the file is
/// there (so no font configuration of the machine matters), else cairo's "monospace". Made on
/// first use and kept for the run; the caller does not destroy it.
cairo_font_face_t* monospace_font_face();

/// Whether monospace_font_face() is the DejaVu Sans Mono file (false: the fallback).
bool monospace_font_is_file();

/// Draws the picture on cr over the area (0, 0) to (width_px, height_px) in cr's user space:
/// the background over the whole area, then every item in order: lines in the ink, fills in the
/// background (their outline included, so a line on the edge of an erased area goes too), text
/// on an opaque background box. Leaves cr's state as it found it.
void render_picture(cairo_t* cr, const Picture& picture, int width_px, int height_px,
                    const TextMetrics& metrics, const RenderStyle& style = kScreenStyle);

/// A rectangle of a surface in pixels: its upper left corner and its size.
struct PixelRect {
  int x;
  int y;
  int width;
  int height;
};

/// Draws the picture as render_picture does, but only inside part: the pixels there come out as
/// render_picture makes them, those outside are left as they are, and items that cannot reach
/// part are passed over.
void render_picture_part(cairo_t* cr, const Picture& picture, int width_px, int height_px,
                         const TextMetrics& metrics, PixelRect part,
                         const RenderStyle& style = kScreenStyle);

}  // namespace platform
