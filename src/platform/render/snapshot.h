#pragma once
// A picture of the screen written as a PNG file, drawn by the renderer as the screen looks. The
// file is written by replacement (platform/replacement_file.h): a snapshot that cannot be
// written leaves the earlier one whole.

#include <string>

#include "platform/render/picture.h"

namespace platform {

/// The pixel size of a snapshot.
struct SnapshotSize {
  int width;
  int height;
  bool operator==(const SnapshotSize&) const = default;
};

/// The snapshot of a screen raster raster_width wide: that width, at 4:3 (720 x 540, 640 x 480).
constexpr SnapshotSize snapshot_size(int raster_width) {
  return {raster_width, raster_width * 3 / 4};
}

/// The path that names standard output: the PNG's bytes are written there, alone.
inline constexpr const char* kStandardOutputPath = "-";

/// Draws the picture at the size and writes it to path as a PNG (to standard output for
/// kStandardOutputPath); 0, or the errno of what failed (a file is then as it was).
int write_snapshot(const Picture& picture, const std::string& path, SnapshotSize size,
                   const TextMetrics& metrics);

}  // namespace platform
