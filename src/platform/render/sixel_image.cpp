#include "platform/render/sixel_image.h"

#include <sixel/sixel.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
namespace {

// The screen's two colours, black then white, as libsixel's palette takes them.
unsigned char kScreenPalette[] = {0, 0, 0, 255, 255, 255};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const noexcept { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const noexcept { cairo_destroy(cr); }
};
struct DitherDeleter {
  void operator()(sixel_dither_t* d) const noexcept { sixel_dither_unref(d); }
};
struct OutputDeleter {
  void operator()(sixel_output_t* o) const noexcept { sixel_output_unref(o); }
};

int append_bytes(char* data, int size, void* text) {
  static_cast<std::string*>(text)->append(data, static_cast<std::size_t>(size));
  return size;
}

// The two colours as a palette that libsixel takes the pixels' indices in: the image comes
// already mapped, so that libsixel only encodes (its own colour matching of every pixel took
// nine tenths of the time).
std::unique_ptr<sixel_dither_t, DitherDeleter> two_colour_dither() {
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&dither, 2, nullptr))) return nullptr;
  std::unique_ptr<sixel_dither_t, DitherDeleter> kept(dither);
  sixel_dither_set_palette(dither, kScreenPalette);
  sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_PAL8);
  return kept;
}

// Each pixel of a surface of the screen's colours as the index of the nearer: white (1) where
// it is at least half lit. A grey edge of a stroke goes to whichever it is closer to, and no
// dots are scattered around lines.
std::vector<unsigned char> palette_indices(cairo_surface_t* surface, int width, int height) {
  std::vector<unsigned char> indices(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height));
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride);
    unsigned char* out = indices.data() + static_cast<std::size_t>(y) * width;
    // RGB24 is a 32-bit word 0xXXRRGGBB; green stands for the grey of the two colours.
    for (int x = 0; x < width; ++x) out[x] = ((row[x] >> 8) & 0xFF) >= 0x80 ? 1 : 0;
  }
  return indices;
}

}  // namespace

std::string sixel_image(const Picture& picture, const TextMetrics& metrics, int width_px,
                        int height_px, PixelRect part) {
  if (part.width <= 0 || part.height <= 0) return "";
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, part.width, part.height));
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
  if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return "";
  cairo_translate(cr.get(), -part.x, -part.y);
  // The two colours keep no grey: shading the edges would be thrown away, at a third of the time.
  cairo_set_antialias(cr.get(), CAIRO_ANTIALIAS_NONE);
  render_picture_part(cr.get(), picture, width_px, height_px, metrics, part);
  cairo_surface_flush(surface.get());
  std::vector<unsigned char> indices = palette_indices(surface.get(), part.width, part.height);

  auto dither = two_colour_dither();
  std::string bytes;
  sixel_output_t* output = nullptr;
  if (!dither || SIXEL_FAILED(sixel_output_new(&output, append_bytes, &bytes, nullptr))) return "";
  std::unique_ptr<sixel_output_t, OutputDeleter> kept(output);
  sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_FAST);
  if (SIXEL_FAILED(
          sixel_encode(indices.data(), part.width, part.height, 1, dither.get(), output))) {
    return "";
  }
  return bytes;
}

}  // namespace platform
