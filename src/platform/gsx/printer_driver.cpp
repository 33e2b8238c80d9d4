#include "platform/gsx/printer_driver.h"

#include "platform/gsx/output_file.h"
#include "platform/gsx/paper_output.h"

namespace platform {

std::optional<std::string> PrinterDriver::write_out(const Picture& picture) {
  std::vector<OutputFile> files = create_numbered_files("vexa-print", {".pdf"});
  if (files.empty()) return std::nullopt;
  OutputFile& pdf = files[0];
  if (!write_pdf(picture, kPaperMetrics, pdf) || !pdf.close()) return std::nullopt;
  pdf.keep();
  return pdf.name();
}

}  // namespace platform
