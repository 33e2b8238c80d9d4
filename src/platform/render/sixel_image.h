#pragma once
// The picture as a sixel image, for the terminals that show them: rendered as the window
// renders it (render_picture, light on dark) onto a surface of width_px x height_px, of which
// only the rectangle part is encoded, with libsixel, as one DCS sequence the terminal draws from
// its cursor's cell. Pixels are black or white: the two colours of the screen, with no dither
// (a line keeps its pixels, a text its strokes).

#include <string>

#include "platform/render/picture.h"
#include "platform/render/renderer.h"

namespace platform {

/// The part of the picture rendered at width_px x height_px, as sixel bytes; "" when libsixel
/// could not encode it (no memory).
std::string sixel_image(const Picture& picture, const TextMetrics& metrics, int width_px,
                        int height_px, PixelRect part);

}  // namespace platform
