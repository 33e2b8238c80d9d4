// GSX_SNAPSHOT: a PNG of the screen, written when the screen workstation closes, with the curve
// where the trace says it was drawn.

#include <cairo.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "e2e/vexa_session.h"
#include "platform/device.h"

namespace vexa::test {
namespace {

// A PNG read back, freed with the test.
class Png {
 public:
  explicit Png(const std::string& path)
      : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  Png(const Png&) = delete;
  Png& operator=(const Png&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  /// Whether a pixel is lit (any channel brighter than half); false off the image.
  bool lit(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return false;
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    return ((pixel >> 16) & 0xFF) > 128 || ((pixel >> 8) & 0xFF) > 128 || (pixel & 0xFF) > 128;
  }
  /// Whether a pixel of the 3 x 3 around (x, y) is lit.
  bool lit_near(int x, int y) const {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (lit(x + dx, y + dy)) return true;
    return false;
  }

 private:
  cairo_surface_t* surface_;
};

struct Point {
  int x;
  int y;
};

// The points of the trace's polylines of at least min_points points.
std::vector<Point> long_polyline_points(const std::vector<std::string>& trace,
                                        std::size_t min_points) {
  std::vector<Point> points;
  for (const std::string& line : trace) {
    if (line.rfind("pline ", 0) != 0) continue;
    std::istringstream in(line.substr(6));
    std::vector<Point> these;
    for (Point p; in >> p.x && in.ignore(1) && in >> p.y;) these.push_back(p);
    if (these.size() >= min_points) points.insert(points.end(), these.begin(), these.end());
  }
  return points;
}

TEST(Snapshot, PngOfTheScreenWithTheCurveWhereTheTraceDrewIt) {
  const struct {
    const char* name;
    std::string assign;
    std::string keys;
    int width;
    int height;
    int empty_y;  // a y in the empty panel of C
  } cases[] = {
      {"hercules, EXIT", kHerculesAssign, kPastStartUp + "A=SINX\nEXIT\n", 720, 540, 27000},
      {"cga, end of input", kCgaAssign, kPastStartUp + "A=SINX\n", 640, 480, 28000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VexaSession session(c.assign);
    const SessionResult result =
        session.run(c.keys, {{"GSX_SNAPSHOT", session.path("screen.png")}});
    ASSERT_EQ(result.status, 0);
    Png png(session.path("screen.png"));
    ASSERT_TRUE(png.ok());
    EXPECT_EQ(png.width(), c.width);
    EXPECT_EQ(png.height(), c.height);

    const std::vector<Point> curve = long_polyline_points(result.trace, 50);
    ASSERT_EQ(curve.size(), 257u);  // 200 points, then 57 from the last of those
    for (std::size_t i = 0; i < curve.size(); i += 16) {
      SCOPED_TRACE(std::to_string(curve[i].x) + "," + std::to_string(curve[i].y));
      EXPECT_TRUE(png.lit_near(platform::pixel_x(curve[i].x, c.width),
                               platform::pixel_y(curve[i].y, c.height)));
    }
    EXPECT_FALSE(
        png.lit_near(platform::pixel_x(16000, c.width), platform::pixel_y(c.empty_y, c.height)));
  }
}

TEST(Snapshot, NoneWithoutTheVariable) {
  VexaSession session;
  const SessionResult result = session.run(kPastStartUp + "A=SINX\nEXIT\n");
  ASSERT_EQ(result.status, 0);
  EXPECT_EQ(read_file(session.path("screen.png")), "");
}

}  // namespace
}  // namespace vexa::test
