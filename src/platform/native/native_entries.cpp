// The one exported function of the native part: its table of entry points. The part carries
// its build's note (platform/build_note.h), by which vexa knows it for its own.

#include "platform/build_note.h"
#include "platform/gsx/paper_output.h"
#include "platform/native_part.h"
#include "platform/render/snapshot.h"
#include "platform/screen/window_screen.h"

namespace {

std::unique_ptr<platform::ScreenBackend> start_window() {
  return platform::WindowScreen::start();
}

constexpr platform::NativePart kEntries{start_window, platform::write_snapshot, platform::write_pdf,
                                        platform::write_svg};

}  // namespace

extern "C" const platform::NativePart* vexa_native_part() {
  return &kEntries;
}
