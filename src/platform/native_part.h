#pragma once
// The native part of the platform layer: the cairo renderer's outputs (the snapshot, the
// printer's PDF page, the plotter's SVG preview, the terminal's sixel images) and the SDL2
// window, built as a library of its own (lib/vexa/libvexa-native.so) that is loaded on first
// need, so that a headless or braille terminal run maps neither cairo nor SDL2. The core reaches it
// only through the table below.

#include <memory>
#include <string>
#include <vector>

#include "platform/screen_backend.h"

namespace platform {

class OutputFile;
class Picture;
struct SnapshotSize;
struct TextMetrics;

/// A sixel image and the pixels it covers (none: nothing to draw, or it could not be encoded).
struct SixelPatch {
  std::string bytes;
  int left_px = 0;
  int top_px = 0;
  int width_px = 0;
  int height_px = 0;
};

/// The entry points of the native part.
struct NativePart {
  /// Opens the window back end; nullptr, with a line on standard error, when it cannot.
  std::unique_ptr<ScreenBackend> (*start_window)();
  /// Writes the picture as a PNG at the size; 0, or the errno of what failed.
  int (*write_snapshot)(const Picture& picture, const std::string& path, SnapshotSize size,
                        const TextMetrics& metrics);
  /// Draws the picture as a one-page PDF into file; false when it could not be written.
  bool (*write_pdf)(const Picture& picture, const TextMetrics& metrics, OutputFile& file);
  /// Draws the picture as an SVG image into file; false when it could not be written.
  bool (*write_svg)(const Picture& picture, const TextMetrics& metrics, OutputFile& file);
  /// The part_width_px x part_height_px at left_px, top_px (whole cells of cell_width_px x
  /// cell_height_px) of the picture rendered at width_px x height_px, as a sixel image of the
  /// cells in it that changed since the last images (all of them where fresh); an image of
  /// nothing where none did (render/sixel_image.h).
  SixelPatch (*sixel_patch)(const Picture& picture, const TextMetrics& metrics, int width_px,
                            int height_px, int left_px, int top_px, int part_width_px,
                            int part_height_px, int cell_width_px, int cell_height_px, bool fresh);
};

/// The name of the library's one exported function, which returns its NativePart.
inline constexpr char kNativePartEntry[] = "vexa_native_part";
/// The library's file name, in lib/vexa/.
inline constexpr char kNativePartFile[] = "libvexa-native.so";

/// The native part, loaded on the first call and kept for the run; nullptr when it cannot be
/// loaded (native_part_error() says why, and every later call gives the same).
const NativePart* native_part();

/// Why native_part() gave nullptr: the loader's message ("" when it loaded).
const std::string& native_part_error();

/// The paths the library is looked for at, in order: lib/vexa/ beside the running program (the
/// build tree's, for the program in it) and the installation's library folder relative to the
/// program's bin folder. The first that exists is the one loaded, once it has passed the
/// checks of platform/native_part_check.h.
std::vector<std::string> native_part_paths();

}  // namespace platform

/// The native part's table (defined by the library only).
extern "C" const platform::NativePart* vexa_native_part();
