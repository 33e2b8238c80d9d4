// The one exported function of the native part: its table of entry points. The part carries
// its build's note (platform/build_note.h), by which vexa knows it for its own.

#include "platform/build_note.h"
#include "platform/gsx/paper_output.h"
#include "platform/native_part.h"
#include "platform/render/sixel_image.h"
#include "platform/render/snapshot.h"
#include "platform/screen/window_screen.h"

namespace {

std::unique_ptr<platform::ScreenBackend> start_window() {
  return platform::WindowScreen::start();
}

platform::SixelPatch sixel_patch(const platform::Picture& picture,
                                 const platform::TextMetrics& metrics, int width_px, int height_px,
                                 int left_px, int top_px, int part_width_px, int part_height_px,
                                 int cell_width_px, int cell_height_px, bool fresh) {
  return platform::sixel_patch(picture, metrics, width_px, height_px,
                               {left_px, top_px, part_width_px, part_height_px},
                               {cell_width_px, cell_height_px}, fresh);
}

constexpr platform::NativePart kEntries{start_window, platform::write_snapshot, platform::write_pdf,
                                        platform::write_svg, sixel_patch};

}  // namespace

extern "C" const platform::NativePart* vexa_native_part() {
  return &kEntries;
}
