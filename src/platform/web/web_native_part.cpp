// The browser edition has no native part to load: the table here stands in for it. There is
// no window to open and no snapshot (nothing asks for one in the browser), and the printer's
// and plotter's pages are written as vector files by the browser part's own writers, which
// need no cairo.

#include <cerrno>
#include <string>
#include <vector>

#include "platform/gsx/output_file.h"
#include "platform/gsx/paper_output.h"
#include "platform/native_part.h"
#include "platform/render/snapshot.h"
#include "platform/web/paper_pages.h"

namespace platform {
namespace {

std::unique_ptr<ScreenBackend> no_window() {
  return nullptr;
}

int no_snapshot(const Picture&, const std::string&, SnapshotSize, const TextMetrics&) {
  return ENOTSUP;
}

bool write_printer_page(const Picture& picture, const TextMetrics& metrics, OutputFile& file) {
  return file.write(pdf_page(picture, metrics, kPrinterPage));
}

bool write_plot_preview(const Picture& picture, const TextMetrics& metrics, OutputFile& file) {
  return file.write(svg_page(picture, metrics, kPlotPreview));
}

constexpr NativePart kBrowserPart{no_window, no_snapshot, write_printer_page, write_plot_preview,
                                  nullptr};

}  // namespace

const NativePart* native_part() {
  return &kBrowserPart;
}

const std::string& native_part_error() {
  static const std::string kNone;
  return kNone;
}

std::vector<std::string> native_part_paths() {
  return {};
}

}  // namespace platform
