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

// Each pixel of a row of the screen's colours as the index of the nearer: white (1) where it is
// at least half lit (a grey edge goes to whichever it is closer to, and no dots are scattered
// around lines). RGB24 is a 32-bit word 0xXXRRGGBB; green's top bit (bit 15) stands for the
// grey of the two colours. Taken in blocks of a fixed length, which the compiler turns into
// vector instructions (a loop of unknown length it leaves one pixel a step).
constexpr int kBlock = 32;
void palette_row(const std::uint32_t* __restrict row, unsigned char* __restrict out, int width) {
  int x = 0;
  for (; x + kBlock <= width; x += kBlock) {
    for (int k = 0; k < kBlock; ++k)
      out[x + k] = static_cast<unsigned char>((row[x + k] >> 15) & 1);
  }
  for (; x < width; ++x) out[x] = static_cast<unsigned char>((row[x] >> 15) & 1);
}

// What one image needs, kept from image to image: a frame sends an image of the same size as
// the one before, and making the surface, the indices and libsixel's objects anew each time
// cost a good part of it (fresh pages of memory are zeroed by the kernel as they are touched).
class SixelEncoder {
 public:
  std::string encode(const Picture& picture, const TextMetrics& metrics, int width_px,
                     int height_px, PixelRect part) {
    if (!fit(part.width, part.height)) return "";
    cairo_t* cr = context_.get();
    cairo_save(cr);
    cairo_translate(cr, -part.x, -part.y);
    render_picture_part(cr, picture, width_px, height_px, metrics, part);
    cairo_restore(cr);
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    const std::size_t width = static_cast<std::size_t>(part.width);
    indices_.resize(width * static_cast<std::size_t>(part.height));
    for (int y = 0; y < part.height; ++y) {
      palette_row(reinterpret_cast<const std::uint32_t*>(data + std::ptrdiff_t{y} * stride),
                  indices_.data() + static_cast<std::size_t>(y) * width, part.width);
    }
    std::string bytes;
    bytes_ = &bytes;
    const bool encoded = SIXEL_SUCCEEDED(
        sixel_encode(indices_.data(), part.width, part.height, 1, dither_.get(), output_.get()));
    bytes_ = nullptr;
    return encoded ? bytes : "";
  }

 private:
  // Makes what is missing for an image of width x height; false where it cannot be made.
  bool fit(int width, int height) {
    if (!dither_) dither_ = two_colour_dither();
    if (!output_) {
      sixel_output_t* output = nullptr;
      if (SIXEL_FAILED(sixel_output_new(&output, append_to_image, this, nullptr))) return false;
      output_.reset(output);
      sixel_output_set_encode_policy(output, SIXEL_ENCODEPOLICY_FAST);
    }
    if (!surface_ || width > surface_width_ || height > surface_height_) {
      context_.reset();
      surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
      context_.reset(cairo_create(surface_.get()));
      if (cairo_status(context_.get()) != CAIRO_STATUS_SUCCESS) {
        context_.reset();
        surface_.reset();
        return false;
      }
      surface_width_ = width;
      surface_height_ = height;
      // The two colours keep no grey: shading the edges would be thrown away, at a third of
      // the time.
      cairo_set_antialias(context_.get(), CAIRO_ANTIALIAS_NONE);
    }
    return dither_ != nullptr;
  }

  static int append_to_image(char* data, int size, void* encoder) {
    return append_bytes(data, size, static_cast<SixelEncoder*>(encoder)->bytes_);
  }

  std::unique_ptr<sixel_dither_t, DitherDeleter> dither_;
  std::unique_ptr<sixel_output_t, OutputDeleter> output_;
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
  std::unique_ptr<cairo_t, ContextDeleter> context_;
  int surface_width_ = 0;
  int surface_height_ = 0;
  std::vector<unsigned char> indices_;
  std::string* bytes_ = nullptr;  // the image being encoded
};

}  // namespace

std::string sixel_image(const Picture& picture, const TextMetrics& metrics, int width_px,
                        int height_px, PixelRect part) {
  if (part.width <= 0 || part.height <= 0) return "";
  // One terminal draws one image at a time.
  static SixelEncoder encoder;
  return encoder.encode(picture, metrics, width_px, height_px, part);
}

}  // namespace platform
