#include "platform/render/sixel_image.h"

#include <sixel/sixel.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

// A pixel of the kept image that the terminal shows nothing known of: no index is this.
constexpr unsigned char kUnknownPixel = 0xFF;

// What one image needs, kept from image to image: a frame sends an image of the same size as
// the one before, and making the surface, the indices and libsixel's objects anew each time
// cost a good part of it (fresh pages of memory are zeroed by the kernel as they are touched).
// The pixels the terminal shows are kept too, to send only the cells that change.
class SixelEncoder {
 public:
  SixelPatch patch(const Picture& picture, const TextMetrics& metrics, int width_px, int height_px,
                   PixelRect part, PixelCell cell, bool fresh) {
    if (!fit(part.width, part.height)) return {};
    render(picture, metrics, width_px, height_px, part);
    const std::size_t width = static_cast<std::size_t>(width_px);
    if (fresh || shown_width_ != width_px || shown_height_ != height_px) {
      shown_.assign(width * static_cast<std::size_t>(height_px), kUnknownPixel);
      shown_width_ = width_px;
      shown_height_ = height_px;
    }
    unsigned char* shown =
        shown_.data() + static_cast<std::size_t>(part.y) * width + static_cast<std::size_t>(part.x);
    const std::size_t part_width = static_cast<std::size_t>(part.width);
    const PixelRect changed =
        changed_cells(shown, width, indices_.data(), part_width, part.width, part.height, cell);
    if (changed.width == 0) return {};
    for (int y = 0; y < part.height; ++y) {
      std::memcpy(shown + static_cast<std::size_t>(y) * width,
                  indices_.data() + static_cast<std::size_t>(y) * part_width, part_width);
    }
    SixelPatch patch{encode(changed), part.x + changed.x, part.y + changed.y, changed.width,
                     changed.height};
    if (patch.bytes.empty()) {
      // Not sent: the terminal shows what it showed, unknown here.
      for (int y = changed.y; y < changed.y + changed.height; ++y)
        std::fill_n(shown + static_cast<std::size_t>(y) * width + changed.x, changed.width,
                    kUnknownPixel);
      return {};
    }
    return patch;
  }

 private:
  // The part rendered into indices_, a row of part.width each.
  void render(const Picture& picture, const TextMetrics& metrics, int width_px, int height_px,
              PixelRect part) {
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
  }

  // The rectangle of indices_ (rows of part_width_) as sixel bytes; "" where libsixel fails.
  std::string encode(PixelRect rect) {
    const std::size_t part_width = indices_.size() / static_cast<std::size_t>(part_height_);
    const std::size_t width = static_cast<std::size_t>(rect.width);
    block_.resize(width * static_cast<std::size_t>(rect.height));
    for (int y = 0; y < rect.height; ++y) {
      std::memcpy(block_.data() + static_cast<std::size_t>(y) * width,
                  indices_.data() + static_cast<std::size_t>(rect.y + y) * part_width +
                      static_cast<std::size_t>(rect.x),
                  width);
    }
    std::string bytes;
    bytes_ = &bytes;
    const bool encoded = SIXEL_SUCCEEDED(
        sixel_encode(block_.data(), rect.width, rect.height, 1, dither_.get(), output_.get()));
    bytes_ = nullptr;
    return encoded ? bytes : "";
  }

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
    part_height_ = height;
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
  int part_height_ = 1;
  std::vector<unsigned char> indices_;  // the part just rendered
  std::vector<unsigned char> block_;    // the rectangle of it encoded
  std::vector<unsigned char> shown_;    // the whole image as the terminal shows it
  int shown_width_ = 0;
  int shown_height_ = 0;
  std::string* bytes_ = nullptr;  // the image being encoded
};

// The first of n rows where the two images differ, and the last; {n, -1} where none does.
template <typename Differs>
std::pair<int, int> differing_rows(int n, Differs differs) {
  int first = 0;
  while (first < n && !differs(first)) ++first;
  if (first == n) return {n, -1};
  int last = n - 1;
  while (!differs(last)) --last;
  return {first, last};
}

// Eight pixels at once, read without alignment.
std::uint64_t word_at(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}
constexpr std::size_t kWord = sizeof(std::uint64_t);

// The first i below n where a and b differ; n where none does.
std::size_t first_difference(const unsigned char* a, const unsigned char* b, std::size_t n) {
  std::size_t i = 0;
  while (i + kWord <= n && word_at(a + i) == word_at(b + i)) i += kWord;
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// One past the last i, from `from` on and below n, where a and b differ; from where none does.
std::size_t end_of_difference(const unsigned char* a, const unsigned char* b, std::size_t from,
                              std::size_t n) {
  std::size_t end = n;
  while (end >= from + kWord && word_at(a + end - kWord) == word_at(b + end - kWord)) end -= kWord;
  while (end > from && a[end - 1] == b[end - 1]) --end;
  return end;
}

}  // namespace

PixelRect changed_cells(const unsigned char* before, std::size_t before_stride,
                        const unsigned char* after, std::size_t after_stride, int width, int height,
                        PixelCell cell) {
  const std::size_t row_bytes = static_cast<std::size_t>(width);
  const auto row_of = [](const unsigned char* image, std::size_t stride, int y) {
    return image + static_cast<std::size_t>(y) * stride;
  };
  const auto [top, bottom] = differing_rows(height, [&](int y) {
    return std::memcmp(row_of(before, before_stride, y), row_of(after, after_stride, y),
                       row_bytes) != 0;
  });
  if (bottom < 0) return {0, 0, 0, 0};
  // Each row is searched only outside the columns the rows above found changed.
  std::size_t left = row_bytes;
  std::size_t end = 0;
  for (int y = top; y <= bottom; ++y) {
    const unsigned char* b = row_of(before, before_stride, y);
    const unsigned char* a = row_of(after, after_stride, y);
    left = first_difference(b, a, left);
    end = std::max(end, end_of_difference(b, a, end, row_bytes));
  }
  const int x = static_cast<int>(left) / cell.width * cell.width;
  const int y = top / cell.height * cell.height;
  const int right = static_cast<int>(end) - 1;
  return {x, y, std::min((right / cell.width + 1) * cell.width, width) - x,
          std::min((bottom / cell.height + 1) * cell.height, height) - y};
}

SixelPatch sixel_patch(const Picture& picture, const TextMetrics& metrics, int width_px,
                       int height_px, PixelRect part, PixelCell cell, bool fresh) {
  if (part.width <= 0 || part.height <= 0 || cell.width <= 0 || cell.height <= 0 || part.x < 0 ||
      part.y < 0 || part.x + part.width > width_px || part.y + part.height > height_px)
    return {};
  // One terminal draws one image at a time.
  static SixelEncoder encoder;
  return encoder.patch(picture, metrics, width_px, height_px, part, cell, fresh);
}

}  // namespace platform
