#include "platform/screen/screen_picture.h"

#include <cstring>
#include <optional>
#include <utility>

#include "platform/native_part.h"
#include "platform/settings.h"
#include "platform/unwritten_outputs.h"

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

namespace {

// A snapshot for standard output, held from each close to the end of the run, so that standard
// output gets the last picture alone however often the screen closed (a hard copy closes it).
struct HeldSnapshot {
  Picture picture;
  SnapshotSize size{0, 0};
  TextMetrics metrics;
  SnapshotHook hook = nullptr;
};

std::optional<HeldSnapshot>& held_snapshot() {
  static std::optional<HeldSnapshot> instance;
  return instance;
}

}  // namespace

void write_held_snapshot() {
  std::optional<HeldSnapshot>& held = held_snapshot();
  if (!held) return;
  const HeldSnapshot snapshot = std::move(*held);
  held.reset();
  std::string error =
      snapshot.hook(snapshot.picture, kStandardOutputPath, snapshot.size, snapshot.metrics);
  if (!error.empty()) report_unwritten_output(settings().snapshot, error);
}

void ScreenPicture::close() const {
  const NamedSetting& snapshot = settings().snapshot;
  if (snapshot.value.empty()) return;
  if (snapshot.value == kStandardOutputPath) {
    held_snapshot() =
        HeldSnapshot{picture_, snapshot_size(raster_.width), glyph_metrics(), snapshot_hook_};
    return;
  }
  std::string error =
      snapshot_hook_(picture_, snapshot.value, snapshot_size(raster_.width), glyph_metrics());
  // The program goes on: a snapshot is a by-product, not its output.
  if (!error.empty()) report_unwritten_output(snapshot, error);
}

}  // namespace platform
