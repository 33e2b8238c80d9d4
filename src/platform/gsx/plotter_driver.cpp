#include "platform/gsx/plotter_driver.h"

#include "platform/gsx/hpgl.h"
#include "platform/gsx/output_file.h"
#include "platform/native_part.h"

namespace platform {

std::optional<std::string> PlotterDriver::write_out(const Picture& picture) {
  // Without the native part no page can be drawn: the copy fails as an unwritable one does.
  const NativePart* native = page_drawing_part();
  if (native == nullptr) return std::nullopt;
  std::vector<OutputFile> files = create_numbered_files("vexa-plot", {".hpgl", ".svg"});
  if (files.empty()) return std::nullopt;
  OutputFile& hpgl = files[0];
  OutputFile& svg = files[1];
  if (!hpgl.write(hpgl_program(picture, kPaperMetrics)) || !hpgl.close()) return std::nullopt;
  if (!native->write_svg(picture, kPaperMetrics, svg) || !svg.close()) return std::nullopt;
  if (!keep_numbered_files(files)) return std::nullopt;
  return hpgl.name();
}

}  // namespace platform
