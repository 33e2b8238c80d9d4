#pragma once
// The picture as sixel images, for the terminals that show them: rendered as the window renders
// it (render_picture, light on dark) onto a surface of width_px x height_px, of which only the
// rectangle asked for is rendered, and of that only the cells whose pixels differ from what the
// images before put there are encoded, with libsixel, as one DCS sequence the terminal draws
// from its cursor's cell. Pixels are black or white: the two colours of the screen, with no
// dither (a line keeps its pixels, a text its strokes). The pixels sent are kept, as the
// terminal shows them, until a fresh image says the terminal shows none of them.

#include <cstddef>

#include "platform/native_part.h"
#include "platform/render/picture.h"
#include "platform/render/renderer.h"

namespace platform {

/// A cell of the terminal in pixels.
struct PixelCell {
  int width;
  int height;
};

/// The part (whole cells from the surface's origin) of the picture rendered at width_px x
/// height_px: the cells of it that changed since the last patches, or all of them where fresh,
/// as a sixel image placed at its pixels; no bytes where nothing changed or libsixel could not
/// encode it (no memory: the cells are then taken as unknown, to be sent again).
SixelPatch sixel_patch(const Picture& picture, const TextMetrics& metrics, int width_px,
                       int height_px, PixelRect part, PixelCell cell, bool fresh);

/// The smallest rectangle of whole cells, from the origin of two images of width x height
/// (palette indices, rows before_stride and after_stride apart), that holds every pixel where
/// they differ; of width 0 where none does.
PixelRect changed_cells(const unsigned char* before, std::size_t before_stride,
                        const unsigned char* after, std::size_t after_stride, int width, int height,
                        PixelCell cell);

}  // namespace platform
