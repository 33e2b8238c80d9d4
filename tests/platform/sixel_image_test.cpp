// The sixel images of the terminal: only the cells whose pixels changed since the last images
// are sent, found by comparing the pixels; a fresh image sends all of the part asked for.

#include "platform/render/sixel_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::test {
namespace {

// Two images of palette indices, the second with the pixels given changed.
struct Pair {
  int width;
  int height;
  std::size_t before_stride;
  std::vector<std::pair<int, int>> changed;
};

TEST(SixelChangedCells, SmallestRectangleOfWholeCells) {
  const PixelCell cell{2, 3};
  const struct {
    const char* name;
    Pair pair;
    PixelRect rect;
  } cases[] = {
      {"nothing changed", {8, 6, 8, {}}, {0, 0, 0, 0}},
      {"one pixel", {8, 6, 8, {{5, 4}}}, {4, 3, 2, 3}},
      {"two corners", {8, 6, 8, {{0, 0}, {7, 5}}}, {0, 0, 8, 6}},
      {"rows of other lengths", {8, 6, 11, {{3, 1}}}, {2, 0, 2, 3}},
      // A last cell cut short by the image's edge.
      {"last column", {7, 6, 7, {{6, 2}}}, {6, 0, 1, 3}},
      // Wide rows are compared eight pixels at a time: the pixels either side of a word.
      {"far right", {20, 6, 20, {{17, 0}}}, {16, 0, 2, 3}},
      {"apart on two rows", {20, 6, 24, {{3, 4}, {17, 0}, {9, 2}}}, {2, 0, 16, 6}},
      {"first of a word", {20, 6, 20, {{8, 5}}}, {8, 3, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Pair& p = c.pair;
    std::vector<unsigned char> before(p.before_stride * static_cast<std::size_t>(p.height), 0);
    std::vector<unsigned char> after(static_cast<std::size_t>(p.width * p.height), 0);
    for (auto [x, y] : p.changed) after[static_cast<std::size_t>(y * p.width + x)] = 1;
    const PixelRect rect =
        changed_cells(before.data(), p.before_stride, after.data(),
                      static_cast<std::size_t>(p.width), p.width, p.height, cell);
    EXPECT_EQ(rect.x, c.rect.x);
    EXPECT_EQ(rect.y, c.rect.y);
    EXPECT_EQ(rect.width, c.rect.width);
    EXPECT_EQ(rect.height, c.rect.height);
  }
}

// A picture of 200 x 120 pixels in cells of 10 x 20: fresh, the whole part goes; drawn again
// unchanged, nothing; with a line added at the bottom right, only its cells. A second size is
// fresh by itself.
TEST(SixelPatch, SendsTheCellsThatChanged) {
  constexpr int kWidth = 200;
  constexpr int kHeight = 120;
  const PixelCell cell{10, 20};
  const PixelRect part{0, 20, kWidth, 100};
  Picture picture;
  const NormalisedPoint across[] = {{0, 20000}, {32767, 20000}};
  picture.polyline(across);

  const SixelPatch fresh =
      sixel_patch(picture, kNinetyColumnCell, kWidth, kHeight, part, cell, true);
  EXPECT_TRUE(fresh.bytes.starts_with("\x1bP")) << fresh.bytes.substr(0, 10);
  EXPECT_EQ((std::vector{fresh.left_px, fresh.top_px, fresh.width_px, fresh.height_px}),
            (std::vector{0, 20, kWidth, 100}));

  const SixelPatch same =
      sixel_patch(picture, kNinetyColumnCell, kWidth, kHeight, part, cell, false);
  EXPECT_EQ(same.bytes, "");

  // From about pixel (155, 105) to (185, 108), with the line's width: cells 15 to 18 across,
  // row 5.
  const NormalisedPoint corner[] = {{155 * 32768 / kWidth, 32767 - 105 * 32768 / kHeight},
                                    {185 * 32768 / kWidth, 32767 - 108 * 32768 / kHeight}};
  picture.polyline(corner);
  const SixelPatch changed =
      sixel_patch(picture, kNinetyColumnCell, kWidth, kHeight, part, cell, false);
  EXPECT_FALSE(changed.bytes.empty());
  EXPECT_EQ((std::vector{changed.left_px, changed.top_px, changed.width_px, changed.height_px}),
            (std::vector{150, 100, 40, 20}));

  const SixelPatch other_size =
      sixel_patch(picture, kNinetyColumnCell, kWidth, kHeight + 20, part, cell, false);
  EXPECT_EQ((std::vector{other_size.left_px, other_size.top_px, other_size.width_px,
                         other_size.height_px}),
            (std::vector{0, 20, kWidth, 100}));
}

}  // namespace
}  // namespace platform::test
