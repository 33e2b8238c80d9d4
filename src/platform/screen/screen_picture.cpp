#include "platform/screen/screen_picture.h"

#include <cstdio>
#include <cstring>

#include "platform/native_part.h"
#include "platform/settings.h"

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
  return !settings().snapshot.value.empty();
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
  const NamedSetting& snapshot = settings().snapshot;
  if (snapshot.value.empty()) return;
  std::string error =
      snapshot_hook_(picture_, snapshot.value, snapshot_size(raster_.width), glyph_metrics());
  // The program goes on: a snapshot is a by-product, not its output.
  if (!error.empty()) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", snapshot.named_by.c_str(),
                 snapshot.value.c_str(), error.c_str());
  }
}

}  // namespace platform
