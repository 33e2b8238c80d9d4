#pragma once
// What the screen workstation shows, kept by every screen back end: the picture of the drawing
// calls since the last clear, the character cell of the screen's class, and the snapshot that
// the snapshot setting (GSX_SNAPSHOT=FILE.png or --snapshot=FILE.png) asks for each time the
// workstation closes.

#include <span>
#include <string>
#include <string_view>

#include "platform/render/picture.h"
#include "platform/render/snapshot.h"
#include "platform/screen_backend.h"

namespace platform {

/// The character cell of a screen raster's class: kNinetyColumnCell for 720 wide, else
/// kEightyColumnCell.
TextMetrics screen_text_metrics(ScreenRaster raster);

/// Whether the settings in force name a snapshot file, so that a picture is to be kept for it.
bool snapshot_asked();

/// Writes a snapshot: the picture at the size to path; "" when written, else why not.
using SnapshotHook = std::string (*)(const Picture& picture, const std::string& path,
                                     SnapshotSize size, const TextMetrics& metrics);

/// The snapshot hook every screen picture starts with: the native part's PNG writer, loaded
/// on first use.
std::string write_snapshot_by_native_part(const Picture& picture, const std::string& path,
                                          SnapshotSize size, const TextMetrics& metrics);

/// The picture of the screen workstation, fed with the calls the back end receives.
class ScreenPicture {
 public:
  /// Puts another writer of the snapshot in place.
  void set_snapshot_hook(SnapshotHook hook) { snapshot_hook_ = hook; }
  /// Sets the raster of the screen driver (its class and snapshot size).
  void set_raster(ScreenRaster raster) { raster_ = raster; }
  /// The raster last set.
  ScreenRaster raster() const { return raster_; }
  /// The character cell of the raster's class.
  TextMetrics metrics() const { return screen_text_metrics(raster_); }
  /// The cell a drawn picture gives each glyph: 8 device pixels wide, as the adapters' fonts
  /// were. A line of the message row then fits the raster whole.
  TextMetrics glyph_metrics() const;

  /// Opening and clearing start an empty picture.
  void open() { picture_.clear(); }
  void clear() { picture_.clear(); }
  /// Closing writes the snapshot through the hook when the settings in force name a file (a
  /// failure is one line on standard error, after the variable or option that named it); the
  /// picture stays.
  void close() const;
  /// Adds a polyline.
  void polyline(std::span<const NormalisedPoint> points) { picture_.polyline(points); }
  /// Adds opaque text.
  void text(NormalisedPoint at, std::string_view characters) {
    picture_.text(at, characters, metrics());
  }
  /// Adds a fill of interior style 0 (the background); others, and no corners, are ignored.
  /// Whether it was added.
  bool fill(std::span<const NormalisedPoint> corners, int interior);

  /// The calls since the last clear.
  const Picture& picture() const { return picture_; }

 private:
  Picture picture_;
  ScreenRaster raster_{720, 348};
  SnapshotHook snapshot_hook_ = write_snapshot_by_native_part;
};

}  // namespace platform
