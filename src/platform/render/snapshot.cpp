#include "platform/render/snapshot.h"

#include <cairo.h>

#include <memory>

#include "platform/render/renderer.h"

namespace platform {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

}  // namespace

SnapshotSize snapshot_size(int raster_width) {
  return {raster_width, raster_width * 3 / 4};
}

bool write_snapshot(const Picture& picture, const std::string& path, SnapshotSize size,
                    const TextMetrics& metrics) {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
  {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    render_picture(cr.get(), picture, size.width, size.height, metrics);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return false;
  }
  return cairo_surface_write_to_png(surface.get(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

}  // namespace platform
