#include "platform/gsx/paper_output.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>
#include <memory>

#include "platform/render/renderer.h"

namespace platform {
namespace {

// The renderer places points on whole surface units; drawing in tenths of a point keeps that
// rounding well below what paper shows.
constexpr double kUnitsPerPoint = 10.0;
// Black on white, lines half a point wide.
constexpr RenderStyle kInkOnPaper{{1, 1, 1}, {0, 0, 0}, 0.5 * kUnitsPerPoint};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<OutputFile*>(closure);
  std::string_view bytes(reinterpret_cast<const char*>(data), length);
  return file->write(bytes) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

// Draws the picture on the surface as the layout places it, then finishes the surface, which
// writes out whatever is still held. Whether every step succeeded.
bool draw_and_finish(cairo_surface_t* surface, const PaperLayout& layout, const Picture& picture,
                     const TextMetrics& metrics) {
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return false;
  bool drawn = false;
  {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface));
    cairo_translate(cr.get(), layout.left, layout.top);
    cairo_scale(cr.get(), 1 / kUnitsPerPoint, 1 / kUnitsPerPoint);
    int width = static_cast<int>(std::lround(layout.width * kUnitsPerPoint));
    int height = static_cast<int>(std::lround(layout.height * kUnitsPerPoint));
    render_picture(cr.get(), picture, width, height, metrics, kInkOnPaper);
    cairo_show_page(cr.get());
    drawn = cairo_status(cr.get()) == CAIRO_STATUS_SUCCESS;
  }
  cairo_surface_finish(surface);
  return drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

}  // namespace

bool write_pdf(const Picture& picture, const TextMetrics& metrics, OutputFile& file) {
  const PaperLayout& page = kPrinterPage;
  Surface surface(
      cairo_pdf_surface_create_for_stream(write_to_file, &file, page.page_width, page.page_height));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, "VEXA graphics screen");
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "VEXA v1.5");
  return draw_and_finish(surface.get(), page, picture, metrics);
}

bool write_svg(const Picture& picture, const TextMetrics& metrics, OutputFile& file) {
  const PaperLayout& page = kPlotPreview;
  Surface surface(
      cairo_svg_surface_create_for_stream(write_to_file, &file, page.page_width, page.page_height));
  return draw_and_finish(surface.get(), page, picture, metrics);
}

}  // namespace platform
