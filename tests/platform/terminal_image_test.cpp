// The tiles a sixel image of the plot area goes in: none larger than the terminal shows, each a
// whole number of cells, together the rows asked for across the columns the drawing takes.

#include "platform/screen/terminal_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/device.h"

namespace platform::test {
namespace {

TEST(TerminalImageTiles, NoneLargerThanTheTerminalShows) {
  const NativePart no_encoder{};
  const struct {
    const char* name;
    int columns, rows;
    CellPixels cell;
    ImageLimit limit;
    CellRows marked;
    std::vector<ImageTile> tiles;
  } cases[] = {
      // xterm at 178 x 50 cells of 7 x 17: 1246 pixels across, over its limit of 1000; 142
      // cells (994 pixels) and the 36 left.
      {"two across",
       178,
       50,
       {7, 17},
       {1000, 1000},
       {0, 44},
       {{{0, 44}, 0, 142}, {{0, 44}, 142, 36}}},
      {"no limit told", 178, 50, {7, 17}, {}, {0, 44}, {{{0, 44}, 0, 178}}},
      {"within the limit", 89, 44, {10, 20}, {1000, 1000}, {3, 9}, {{{3, 9}, 0, 89}}},
      // 400 pixels down are 20 rows of 20.
      {"three down",
       89,
       100,
       {10, 20},
       {1000, 400},
       {3, 50},
       {{{3, 22}, 0, 89}, {{23, 42}, 0, 89}, {{43, 50}, 0, 89}}},
      // A limit smaller than a cell still sends each cell.
      {"a cell each", 89, 44, {10, 20}, {5, 5}, {2, 3}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalImage image(no_encoder, c.cell, c.limit);
    image.resize(c.columns, c.rows, kNinetyColumnCell);
    const std::vector<ImageTile> tiles = image.tiles(c.marked);
    if (!c.tiles.empty()) {
      EXPECT_EQ(tiles, c.tiles);
      continue;
    }
    ASSERT_EQ(tiles.size(), 2u * 89u);
    EXPECT_EQ(tiles.front(), (ImageTile{{2, 2}, 0, 1}));
    EXPECT_EQ(tiles.back(), (ImageTile{{3, 3}, 88, 1}));
  }
}

}  // namespace
}  // namespace platform::test
