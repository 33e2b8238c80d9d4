#include "platform/render/snapshot.h"

#include <cairo.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/renderer.h"
#include "platform/replacement_file.h"
#include "platform/write_all.h"

namespace platform {
namespace {

struct SurfaceDeleter {
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};

cairo_status_t write_to_file(void* closure, const unsigned char* data, unsigned int length) {
  auto* file = static_cast<ReplacementFile*>(closure);
  std::string_view bytes(reinterpret_cast<const char*>(data), length);
  return file->write(bytes) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
}

cairo_status_t append_to_string(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// Standard output takes the PNG in one piece: nothing of a PNG that fails to encode reaches it.
int write_to_standard_output(cairo_surface_t* surface) {
  std::string png;
  if (cairo_surface_write_to_png_stream(surface, append_to_string, &png) != CAIRO_STATUS_SUCCESS) {
    return ENOMEM;
  }
  return write_all(STDOUT_FILENO, png) ? 0 : errno;
}

}  // namespace

int write_snapshot(const Picture& picture, const std::string& path, SnapshotSize size,
                   const TextMetrics& metrics) {
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.width, size.height));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return ENOMEM;
  {
    std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
    render_picture(cr.get(), picture, size.width, size.height, metrics);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS) return ENOMEM;
  }
  if (path == kStandardOutputPath) return write_to_standard_output(surface.get());
  // The picture is drawn before the file is made: a failed drawing leaves the earlier snapshot.
  ReplacementFile file(path);
  if (!file.is_open()) return file.error();
  if (cairo_surface_write_to_png_stream(surface.get(), write_to_file, &file) !=
          CAIRO_STATUS_SUCCESS ||
      !file.commit()) {
    return file.error() != 0 ? file.error() : EIO;
  }
  return 0;
}

}  // namespace platform
