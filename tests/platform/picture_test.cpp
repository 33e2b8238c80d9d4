// The picture of a workstation: what each call adds and what fills and opaque text drop.

#include "platform/render/picture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform::test {
namespace {

constexpr TextMetrics kWide{370, 750};

// The items as short texts: "L x,y x,y", "T x,y chars", "F x,y ...".
std::vector<std::string> describe(const Picture& picture) {
  std::vector<std::string> lines;
  for (const PictureItem& item : picture.items()) {
    std::string line = item.kind == PictureItem::Kind::polyline ? "L"
                       : item.kind == PictureItem::Kind::text   ? "T"
                                                                : "F";
    for (NormalisedPoint p : item.points)
      line += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    if (item.kind == PictureItem::Kind::text) line += " " + item.characters;
    lines.push_back(line);
  }
  return lines;
}

std::vector<NormalisedPoint> rectangle(int x1, int y1, int x2, int y2) {
  return {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
}

TEST(Picture, KeepsCallsInOrderAndClearForgets) {
  Picture picture;
  std::vector<NormalisedPoint> line{{0, 2850}, {32767, 2850}};
  picture.polyline(line);
  picture.text({100, 3050}, "HELLO", kWide);
  picture.fill(rectangle(200, 5000, 32600, 13500));
  EXPECT_EQ(describe(picture),
            (std::vector<std::string>{"L 0,2850 32767,2850", "T 100,3050 HELLO",
                                      "F 200,5000 200,13500 32600,13500 32600,5000"}));
  picture.clear();
  EXPECT_TRUE(picture.items().empty());
  picture.polyline({});
  picture.text({0, 0}, "", kWide);
  EXPECT_TRUE(picture.items().empty());
}

// A fill drops what lies wholly inside it, its edges included, and keeps what reaches out.
TEST(Picture, FillDropsWhatItCoversWhole) {
  const struct {
    const char* name;
    std::vector<NormalisedPoint> line;
    NormalisedPoint text_at;
    std::string text;
    bool line_kept;
    bool text_kept;
  } cases[] = {
      {"inside", {{4000, 6000}, {8000, 7000}}, {2000, 8000}, "A", false, false},
      {"on the edges", {{200, 5000}, {32600, 5000}}, {32230, 12750}, "Z", false, false},
      {"one point out", {{4000, 6000}, {4000, 4999}}, {32231, 12750}, "Z", true, true},
      {"text past the top", {{4000, 6000}, {4000, 6000}}, {2000, 12751}, "A", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Picture picture;
    picture.polyline(c.line);
    picture.text(c.text_at, c.text, kWide);
    picture.fill(rectangle(200, 5000, 32600, 13500));
    ASSERT_FALSE(picture.items().empty());
    std::size_t kept = (c.line_kept ? 1 : 0) + (c.text_kept ? 1 : 0);
    EXPECT_EQ(picture.items().size(), kept + 1);
    EXPECT_EQ(picture.items().back().kind, PictureItem::Kind::fill);
    if (c.line_kept) {
      EXPECT_EQ(picture.items().front().kind, PictureItem::Kind::polyline);
    }
    if (c.text_kept) {
      EXPECT_EQ(picture.items()[kept - 1].kind, PictureItem::Kind::text);
    }
  }
}

TEST(Picture, FillDropsEarlierFillsInsideAndOnlyRectanglesPrune) {
  Picture picture;
  picture.fill(rectangle(1000, 1000, 2000, 2000));
  std::vector<NormalisedPoint> line{{1500, 1500}, {1600, 1600}};
  picture.polyline(line);
  // A triangle around everything prunes nothing: it is not a rectangle.
  picture.fill(std::vector<NormalisedPoint>{{0, 0}, {32767, 0}, {0, 32767}});
  EXPECT_EQ(picture.items().size(), 3u);
  // Corners in another order are the same rectangle.
  picture.fill(std::vector<NormalisedPoint>{{3000, 3000}, {0, 0}, {0, 3000}, {3000, 0}});
  EXPECT_EQ(describe(picture),
            (std::vector<std::string>{"F 0,0 32767,0 0,32767", "F 3000,3000 0,0 0,3000 3000,0"}));
}

// Text drops earlier text whose cells it covers whole; lines and text partly covered stay.
TEST(Picture, OpaqueTextDropsTextItCovers) {
  Picture picture;
  std::vector<NormalisedPoint> line{{100, 3100}, {500, 3100}};
  picture.text({100, 3050}, "FUNCTION NOT FOUND", kWide);
  picture.polyline(line);
  picture.text({100 + 370, 3050}, "XX", kWide);  // inside the first
  picture.text({100 - 1, 3050}, "AB", kWide);    // starts before the first: partly
  picture.text({100, 3051}, "CD", kWide);        // one unit higher: partly
  picture.text({100, 3050}, std::string(89, ' '), kWide);
  EXPECT_EQ(describe(picture),
            (std::vector<std::string>{"L 100,3100 500,3100", "T 99,3050 AB", "T 100,3051 CD",
                                      "T 100,3050 " + std::string(89, ' ')}));
}

// Drops move the later items forward: what text drops afterwards is still decided by each
// item's own place, not by the place an earlier item held in the picture.
TEST(Picture, TextDropsByItemsPlacesAfterEarlierDrops) {
  Picture picture;
  std::vector<NormalisedPoint> line{{9000, 9000}, {9500, 9000}};
  picture.text({1000, 6000}, "GONE", kWide);
  picture.polyline(line);
  picture.text({1000, 3000}, "KEPT", kWide);
  picture.fill(rectangle(500, 5000, 4000, 8000));  // drops GONE: the line and KEPT move up
  picture.text({1000, 6000}, "OVER", kWide);       // where GONE was: drops nothing more
  picture.text({1000, 3000}, "NEW ", kWide);       // covers KEPT
  EXPECT_EQ(describe(picture), (std::vector<std::string>{"L 9000,9000 9500,9000",
                                                         "F 500,5000 500,8000 4000,8000 4000,5000",
                                                         "T 1000,6000 OVER", "T 1000,3000 NEW "}));
}

TEST(Picture, NarrowCellsMeasureText) {
  constexpr TextMetrics kNarrow{410, 1600};
  Picture picture;
  picture.text({200, 5600}, "AB", kNarrow);
  // 2 x 410 wide and 1600 high: a box to 1020, 7200 covers it; to 1019 does not.
  picture.fill(rectangle(200, 5600, 1019, 7200));
  EXPECT_EQ(picture.items().size(), 2u);
  picture.fill(rectangle(200, 5600, 1020, 7200));
  EXPECT_EQ(describe(picture),
            (std::vector<std::string>{"F 200,5600 200,7200 1020,7200 1020,5600"}));
}

}  // namespace
}  // namespace platform::test
