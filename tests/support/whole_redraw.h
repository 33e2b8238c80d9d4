#pragma once
// The screen drawn whole from its picture, as every window frame was drawn before frames drew
// only their changes: what a frame that drew only its changes must show.

#include <cairo.h>

#include <cstdint>
#include <vector>

#include "platform/render/renderer.h"
#include "platform/screen/screen_picture.h"

namespace vexa::test {

/// The pixels of width x height, each 0xRRGGBB, of the picture rendered whole.
inline std::vector<std::uint32_t> whole_redraw(const platform::ScreenPicture& picture, int width,
                                               int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  platform::render_picture(cr, picture.picture(), width, height, picture.glyph_metrics());
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface));
    for (int x = 0; x < width; ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

}  // namespace vexa::test
