#include "platform/screen/screen_picture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/native_part.h"

namespace platform {
namespace {

constexpr int kWideRasterWidth = 720;
constexpr int kBackgroundInterior = 0;
constexpr int kGlyphPixels = 8;

}  // namespace

std::string write_snapshot_by_native_part(const Picture& picture, const std::string& path,
                                          SnapshotSize size, const TextMetrics& metrics) {
  const NativePart* native = native_part();
  if (native == nullptr) return native_part_error();
  int error = native->write_snapshot(picture, path, size, metrics);
  return error == 0 ? std::string() : std::strerror(error);
}

bool snapshot_asked() {
  const char* path = std::getenv("GSX_SNAPSHOT");
  return path != nullptr && *path != '\0';
}

TextMetrics screen_text_metrics(ScreenRaster raster) {
  return raster.width == kWideRasterWidth ? kNinetyColumnCell : kEightyColumnCell;
}

TextMetrics ScreenPicture::glyph_metrics() const {
  TextMetrics cell = metrics();
  if (raster_.width > 0) cell.char_width = kNormalisedExtent * kGlyphPixels / raster_.width;
  return cell;
}

bool ScreenPicture::fill(std::span<const NormalisedPoint> corners, int interior) {
  if (interior != kBackgroundInterior || corners.empty()) return false;
  picture_.fill(corners);
  return true;
}

void ScreenPicture::close() const {
  if (!snapshot_asked()) return;
  const char* path = std::getenv("GSX_SNAPSHOT");
  if (path == nullptr || *path == '\0') return;
  std::string error = snapshot_hook_(picture_, path, snapshot_size(raster_.width), glyph_metrics());
  // The program goes on: a snapshot is a by-product, not its output.
  if (!error.empty())
    std::fprintf(stderr, "GSX_SNAPSHOT: cannot write %s: %s\n", path, error.c_str());
}

}  // namespace platform
