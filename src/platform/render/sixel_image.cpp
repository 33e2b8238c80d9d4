#include "platform/render/sixel_image.h"

#include <sixel/sixel.h>

#include <memory>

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

// A dither that maps each pixel to the nearer of the two colours, without diffusion: a grey
// edge of a stroke goes to whichever it is closer to, and no dots are scattered around lines.
std::unique_ptr<sixel_dither_t, DitherDeleter> two_colour_dither() {
  sixel_dither_t* dither = nullptr;
  if (SIXEL_FAILED(sixel_dither_new(&dither, 2, nullptr))) return nullptr;
  std::unique_ptr<sixel_dither_t, DitherDeleter> kept(dither);
  sixel_dither_set_palette(dither, kScreenPalette);
  sixel_dither_set_diffusion_type(dither, SIXEL_DIFFUSE_NONE);
  // cairo's RGB24 is a native-endian 32-bit word 0xXXRRGGBB: B, G, R, X in memory here.
  sixel_dither_set_pixelformat(dither, SIXEL_PIXELFORMAT_BGRA8888);
  return kept;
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
  render_picture_part(cr.get(), picture, width_px, height_px, metrics, part);
  cairo_surface_flush(surface.get());
  // libsixel reads rows width * 4 bytes apart, which is cairo's stride for RGB24.
  if (cairo_image_surface_get_stride(surface.get()) != part.width * 4) return "";

  auto dither = two_colour_dither();
  std::string bytes;
  sixel_output_t* output = nullptr;
  if (!dither || SIXEL_FAILED(sixel_output_new(&output, append_bytes, &bytes, nullptr))) return "";
  std::unique_ptr<sixel_output_t, OutputDeleter> kept(output);
  if (SIXEL_FAILED(sixel_encode(cairo_image_surface_get_data(surface.get()), part.width,
                                part.height, 3, dither.get(), output))) {
    return "";
  }
  return bytes;
}

}  // namespace platform
