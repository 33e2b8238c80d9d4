#pragma once
// Reading back what the printer and plotter wrote, as outside tools draw it, and comparing it
// with the drawing calls of the trace: every traced line must have ink on it, and every place
// far from all traced lines and texts must be blank paper.
//
//   GreyImage image = read_pnm(dir + "/page.pgm");   // from pdftoppm -gray
//   TracedDrawing drawing = traced_drawing(trace, "open 21 479");
//   EXPECT_EQ(mismatches(image, drawing, map_to_page), std::vector<std::string>{});

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace vexa::test {

/// Whether a program of that name is on PATH.
inline bool have_tool(const std::string& name) {
  RunOptions options;
  options.args = {"-c", "command -v " + name};
  return run_program("/bin/sh", options).status == 0;
}

/// A grey image, 0 black to 255 white, row 0 at the top.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> grey;

  /// The value at a pixel; white outside the image.
  int at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 255;
    return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                static_cast<std::size_t>(x)];
  }
  /// The darkest value within radius pixels (a square) of the pixel that holds (x, y).
  int darkest_near(double x, double y, int radius) const {
    int darkest = 255;
    const int cx = static_cast<int>(std::floor(x));
    const int cy = static_cast<int>(std::floor(y));
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int dx = -radius; dx <= radius; ++dx) darkest = std::min(darkest, at(cx + dx, cy + dy));
    }
    return darkest;
  }
};

/// Reads a binary PBM (P4), PGM (P5, 8 bits) or PPM (P6, 8 bits); an empty image when it cannot.
inline GreyImage read_pnm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  in >> magic;
  auto number = [&in] {
    in >> std::ws;
    while (in.peek() == '#') {
      std::string comment;
      std::getline(in, comment);
      in >> std::ws;
    }
    int value = -1;
    in >> value;
    return value;
  };
  if (magic != "P4" && magic != "P5" && magic != "P6") return {};
  GreyImage image;
  image.width = number();
  image.height = number();
  const int channels = magic == "P6" ? 3 : 1;
  if (magic != "P4" && number() != 255) return {};
  in.get();  // the one white-space byte before the data
  if (!in || image.width <= 0 || image.height <= 0) return {};
  const std::size_t row_bytes = magic == "P4" ? static_cast<std::size_t>((image.width + 7) / 8)
                                              : static_cast<std::size_t>(image.width * channels);
  std::vector<unsigned char> row(row_bytes);
  for (int y = 0; y < image.height; ++y) {
    if (!in.read(reinterpret_cast<char*>(row.data()), static_cast<std::streamsize>(row_bytes)))
      return {};
    for (int x = 0; x < image.width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      if (magic == "P4") {
        image.grey.push_back((row[ux / 8] >> (7 - ux % 8) & 1) ? 0 : 255);
      } else if (channels == 3) {
        image.grey.push_back(
            static_cast<unsigned char>((row[3 * ux] + row[3 * ux + 1] + row[3 * ux + 2]) / 3));
      } else {
        image.grey.push_back(row[ux]);
      }
    }
  }
  return image;
}

/// Reads a PNG with cairo, as it would lie on white paper; an empty image when it cannot.
inline GreyImage read_png(const std::string& path) {
  cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
  GreyImage image;
  if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
    cairo_surface_flush(surface);
    image.width = cairo_image_surface_get_width(surface);
    image.height = cairo_image_surface_get_height(surface);
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
      for (int x = 0; x < image.width; ++x) {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, data + y * stride + 4 * x, 4);
        // Premultiplied: over white, a channel c of alpha a shows as c + 255 - a.
        const int a = alpha ? static_cast<int>(pixel >> 24) : 255;
        const int sum = static_cast<int>((pixel >> 16 & 255) + (pixel >> 8 & 255) + (pixel & 255));
        image.grey.push_back(static_cast<unsigned char>(std::min(255, sum / 3 + 255 - a)));
      }
    }
  }
  cairo_surface_destroy(surface);
  return image;
}

/// A point in normalised coordinates.
struct TracedPoint {
  int x;
  int y;
};

/// The lines and texts drawn on one workstation while it was open, from the trace.
struct TracedDrawing {
  std::vector<std::vector<TracedPoint>> lines;
  std::vector<TracedPoint> text_corners;  ///< lower left and upper right of each text's cells
};

/// The number of characters of a quoted trace text ("\"A\\x03\"" is 2).
inline int traced_length(const std::string& quoted) {
  int n = 0;
  for (std::size_t i = 1; i + 1 < quoted.size(); ++i, ++n) {
    if (quoted[i] == '\\') i += quoted[i + 1] == 'x' ? 3 : 1;
  }
  return n;
}

/// The drawing from the trace line open_line (e.g. "open 21 479") to the next "close", with
/// character cells of char_width by line_height.
inline TracedDrawing traced_drawing(const std::vector<std::string>& trace,
                                    const std::string& open_line, int char_width = 370,
                                    int line_height = 750) {
  TracedDrawing drawing;
  auto line = std::find(trace.begin(), trace.end(), open_line);
  if (line == trace.end()) return drawing;
  for (++line; line != trace.end() && *line != "close"; ++line) {
    std::istringstream in(*line);
    std::string kind;
    in >> kind;
    TracedPoint p{};
    char comma = 0;
    if (kind == "pline") {
      drawing.lines.emplace_back();
      while (in >> p.x >> comma >> p.y) drawing.lines.back().push_back(p);
    } else if (kind == "text" && in >> p.x >> comma >> p.y) {
      std::string quoted;
      std::getline(in >> std::ws, quoted);
      drawing.text_corners.push_back(p);
      drawing.text_corners.push_back({p.x + traced_length(quoted) * char_width, p.y + line_height});
    }
  }
  return drawing;
}

/// Where a normalised point lies in an image, in pixels (x right, y down).
using PixelMap = std::function<void(TracedPoint p, double& x, double& y)>;

/// How the comparison judges pixels.
struct InkRule {
  int ink_below = 128;     ///< a pixel darker than this is ink
  int paper_above = 200;   ///< a pixel lighter than this is paper
  int search_radius = 2;   ///< ink must lie this close to a traced point, in pixels
  double clearance = 6.0;  ///< places this far from everything traced, in pixels, are paper
  int grid_step = 400;     ///< normalised step of the places checked for paper
};

/// What does not match: a traced point without ink near it, a place far from everything traced
/// that is not paper. Empty when the image shows the drawing.
inline std::vector<std::string> mismatches(const GreyImage& image, const TracedDrawing& drawing,
                                           const PixelMap& map, const InkRule& rule = {}) {
  std::vector<std::string> found;
  if (image.width == 0) return {"no image"};
  struct Segment {
    double x1, y1, x2, y2;
  };
  std::vector<Segment> segments;
  auto add_segment = [&](TracedPoint a, TracedPoint b) {
    Segment s{};
    map(a, s.x1, s.y1);
    map(b, s.x2, s.y2);
    segments.push_back(s);
  };
  auto note = [&](const char* what, TracedPoint p) {
    if (found.size() < 20)
      found.push_back(std::string(what) + " at " + std::to_string(p.x) + "," + std::to_string(p.y));
  };
  for (const auto& line : drawing.lines) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      double x = 0, y = 0;
      map(line[i], x, y);
      if (image.darkest_near(x, y, rule.search_radius) >= rule.ink_below) note("no ink", line[i]);
      add_segment(line[i], line[i + 1 < line.size() ? i + 1 : i]);
    }
  }
  // A text's cells count as drawn all over.
  struct Box {
    double left, top, right, bottom;
  };
  std::vector<Box> boxes;
  for (std::size_t i = 0; i + 1 < drawing.text_corners.size(); i += 2) {
    Box b{};
    map(drawing.text_corners[i], b.left, b.bottom);
    map(drawing.text_corners[i + 1], b.right, b.top);
    boxes.push_back(b);
  }
  auto distance = [](const Segment& s, double x, double y) {
    const double dx = s.x2 - s.x1;
    const double dy = s.y2 - s.y1;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((x - s.x1) * dx + (y - s.y1) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(x - (s.x1 + t * dx), y - (s.y1 + t * dy));
  };
  auto box_distance = [](const Box& b, double x, double y) {
    const double dx = std::max({b.left - x, 0.0, x - b.right});
    const double dy = std::max({b.top - y, 0.0, y - b.bottom});
    return std::hypot(dx, dy);
  };
  for (int gy = rule.grid_step / 2; gy < 32767; gy += rule.grid_step) {
    for (int gx = rule.grid_step / 2; gx < 32767; gx += rule.grid_step) {
      double x = 0, y = 0;
      map({gx, gy}, x, y);
      const bool clear =
          std::all_of(segments.begin(), segments.end(),
                      [&](const Segment& s) { return distance(s, x, y) > rule.clearance; }) &&
          std::all_of(boxes.begin(), boxes.end(),
                      [&](const Box& b) { return box_distance(b, x, y) > rule.clearance; });
      if (clear && image.darkest_near(x, y, 0) <= rule.paper_above) note("not paper", {gx, gy});
    }
  }
  return found;
}

}  // namespace vexa::test
