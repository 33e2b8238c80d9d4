// The renderer and the PNG snapshot: where lines, erasures and text boxes land on the pixels.
// Glyph shapes are not compared.

#include "platform/render/renderer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/snapshot.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace platform::test {
namespace {

constexpr TextMetrics kWide{370, 750};
// Black lines and text on white, as paper shows them.
constexpr RenderStyle kPaperStyle{{1, 1, 1}, {0, 0, 0}, 1.0};

// An RGB image surface that is freed with the test.
class Image {
 public:
  Image(int width, int height)
      : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)) {}
  explicit Image(const std::string& png)
      : surface_(cairo_image_surface_create_from_png(png.c_str())) {}
  ~Image() { cairo_surface_destroy(surface_); }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  void render(const Picture& picture, const RenderStyle& style = kScreenStyle) {
    cairo_t* cr = cairo_create(surface_);
    render_picture(cr, picture, width(), height(), kWide, style);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }
  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  /// The brightest channel of a pixel, 0 to 255.
  int level(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    return static_cast<int>(std::max({(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF}));
  }

 private:
  cairo_surface_t* surface_;
};

// The pixels that the mapping x * 720 / 32768, (32767 - y) * 540 / 32768 gives, worked out by
// hand.
TEST(Renderer, PixelMapping) {
  const struct {
    int x, y, px, py;
  } cases[] = {
      {0, 32767, 0, 0},      {32767, 0, 719, 539},    {16384, 16384, 360, 269},
      {4000, 5000, 87, 457}, {-100, 40000, -3, -120},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(pixel_x(c.x, 720), c.px) << c.x;
    EXPECT_EQ(pixel_y(c.y, 540), c.py) << c.y;
  }
}

TEST(Renderer, LinesLightTheirPixelsOnBlack) {
  Picture picture;
  std::vector<NormalisedPoint> frame{{0, 2850}, {32767, 2850}};
  std::vector<NormalisedPoint> axis{{4000, 13400}, {4000, 5000}, {29600, 5000}};
  picture.polyline(frame);
  picture.polyline(axis);
  Image image(720, 540);
  image.render(picture);
  EXPECT_GT(image.level(10, pixel_y(2850, 540)), 200);
  EXPECT_GT(image.level(700, pixel_y(2850, 540)), 200);
  EXPECT_GT(image.level(pixel_x(4000, 720), 400), 200);
  EXPECT_GT(image.level(400, pixel_y(5000, 540)), 200);
  EXPECT_EQ(image.level(400, 300), 0);
  EXPECT_EQ(image.level(400, pixel_y(2850, 540) - 2), 0);
}

TEST(Renderer, FillsEraseEvenTheirEdgesAndTextIsOpaque) {
  Picture picture;
  std::vector<NormalisedPoint> bottom{{200, 5000}, {32600, 5000}};
  std::vector<NormalisedPoint> under_text{{0, 3300}, {32767, 3300}};
  std::vector<NormalisedPoint> beside{{0, 20000}, {32767, 20000}};
  picture.polyline(bottom);
  picture.polyline(under_text);
  picture.polyline(beside);
  picture.fill(
      std::vector<NormalisedPoint>{{200, 5000}, {200, 13500}, {32600, 13500}, {32600, 5000}});
  picture.text({100, 3050}, std::string(20, ' '), kWide);
  Image image(720, 540);
  image.render(picture);
  EXPECT_EQ(image.level(400, pixel_y(5000, 540)), 0);
  // 20 spaces from x = 100 cover up to x = 7500 (pixel 164) and nothing past it.
  EXPECT_EQ(image.level(100, pixel_y(3300, 540)), 0);
  EXPECT_GT(image.level(200, pixel_y(3300, 540)), 200);
  EXPECT_GT(image.level(400, pixel_y(20000, 540)), 200);
}

TEST(Renderer, PaperStyleIsDarkOnWhite) {
  Picture picture;
  std::vector<NormalisedPoint> line{{0, 16384}, {32767, 16384}};
  picture.polyline(line);
  picture.text({1000, 1000}, "VEXA", kWide);
  Image image(720, 540);
  image.render(picture, kPaperStyle);
  EXPECT_EQ(image.level(5, 5), 255);
  EXPECT_LT(image.level(300, pixel_y(16384, 540)), 50);
}

// The glyphs come from the font file the project installs, not from whatever fontconfig finds.
TEST(Renderer, MonospaceFontFromItsFile) {
  ASSERT_NE(monospace_font_face(), nullptr);
  EXPECT_EQ(monospace_font_is_file(),
            std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"));
}

TEST(Snapshot, PngOfTheRasterWidthAtFourToThree) {
  EXPECT_EQ(snapshot_size(720), (SnapshotSize{720, 540}));
  EXPECT_EQ(snapshot_size(640), (SnapshotSize{640, 480}));

  const vexa::test::TempDir temp_dir("vexa-snapshot");
  const std::string& directory = temp_dir.path();
  Picture picture;
  std::vector<NormalisedPoint> line{{0, 16384}, {32767, 16384}};
  picture.polyline(line);
  picture.text({100, 3050}, "VEXA v1.5", {410, 1600});
  ASSERT_EQ(write_snapshot(picture, directory + "/s.png", {640, 480}, {410, 1600}), 0);
  Image image(directory + "/s.png");
  ASSERT_TRUE(image.ok());
  EXPECT_EQ(image.width(), 640);
  EXPECT_EQ(image.height(), 480);
  EXPECT_GT(image.level(320, pixel_y(16384, 480)), 200);
  EXPECT_EQ(image.level(320, 100), 0);

  EXPECT_EQ(write_snapshot(picture, directory + "/no/such/dir/s.png", {640, 480}, {410, 1600}),
            ENOENT);
}

// A snapshot replaces what is at its name as SAVE does: the mode kept, a link followed and kept;
// a file it may not replace costs nothing, and the errno says why.
TEST(Snapshot, ReplacesAsItsOwnerMeantOrLeavesTheFileAlone) {
  const vexa::test::TempDir temp_dir("vexa-snapshot");
  const std::string s_png = temp_dir.file("s.png");
  const std::string kept = temp_dir.file("kept.png");
  const std::string old_bytes = "an earlier snapshot\n";
  const struct {
    const char* what;
    void (*make)(const std::string& s_png, const std::string& kept);
    int error;
    mode_t mode;  ///< of the file written or kept
  } cases[] = {
      {"mode 0600", [](const std::string& s, const std::string&) { ::chmod(s.c_str(), 0600); }, 0,
       0600},
      {"a link to another file",
       [](const std::string& s, const std::string& k) {
         std::filesystem::rename(s, k);
         std::filesystem::create_symlink("kept.png", s);
       },
       0, 0644},
      {"read-only", [](const std::string& s, const std::string&) { ::chmod(s.c_str(), 0444); },
       EACCES, 0444},
      {"hard-linked",
       [](const std::string& s, const std::string& k) { ::link(s.c_str(), k.c_str()); }, EMLINK,
       0644},
  };
  Picture picture;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(s_png);
    std::filesystem::remove(kept);
    vexa::test::write_file(s_png, old_bytes);
    ::chmod(s_png.c_str(), 0644);
    c.make(s_png, kept);
    EXPECT_EQ(write_snapshot(picture, s_png, {64, 48}, {410, 1600}), c.error);
    const std::string written = vexa::test::read_file(s_png);
    EXPECT_EQ(written == old_bytes, c.error != 0);
    EXPECT_EQ(written.substr(1, 3) == "PNG", c.error == 0);
    struct stat info {};
    ASSERT_EQ(::stat(s_png.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, c.mode);
    ASSERT_EQ(::lstat(s_png.c_str(), &info), 0);
    EXPECT_EQ(S_ISLNK(info.st_mode), std::string(c.what) == "a link to another file");
    EXPECT_EQ(vexa::test::names_in(temp_dir.path()).size(),
              std::filesystem::exists(kept) ? 2u : 1u);
  }
}

}  // namespace
}  // namespace platform::test
