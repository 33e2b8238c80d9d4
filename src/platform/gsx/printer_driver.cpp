#include "platform/gsx/printer_driver.h"

#include "platform/gsx/output_file.h"
#include "platform/native_part.h"

namespace platform {

std::optional<std::string> PrinterDriver::write_out(const Picture& picture) {
  // Without the native part no page can be drawn: the copy fails as an unwritable one does.
  const NativePart* native = page_drawing_part();
  if (native == nullptr) return std::nullopt;
  std::vector<OutputFile> files = create_numbered_files("vexa-print", {".pdf"});
  if (files.empty()) return std::nullopt;
  OutputFile& pdf = files[0];
  if (!native->write_pdf(picture, kPaperMetrics, pdf) || !pdf.close() ||
      !keep_numbered_files(files)) {
    return std::nullopt;
  }
  return pdf.name();
}

}  // namespace platform
