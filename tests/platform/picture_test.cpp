// The picture of a workstation: what each call adds and what fills and opaque text drop.

#include "platform/render/picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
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

// The picture's rules done the plain way: every call looks at every earlier item.
class PlainPicture {
 public:
  void clear() { lines_.clear(); }
  void polyline(const std::vector<NormalisedPoint>& points) {
    if (!points.empty()) lines_.push_back({'L', points, ""});
  }
  void text(NormalisedPoint at, const std::string& chars, TextMetrics metrics) {
    if (chars.empty()) return;
    const int right = at.x + static_cast<int>(chars.size()) * metrics.char_width;
    std::erase_if(lines_, [&](const Item& earlier) {
      if (earlier.kind != 'T' || earlier.points[0].y != at.y) return false;
      const int earlier_right =
          earlier.points[0].x + static_cast<int>(earlier.chars.size()) * metrics.char_width;
      return earlier.points[0].x >= at.x && earlier_right <= right;
    });
    lines_.push_back({'T', {at}, chars});
    last_metrics_ = metrics;
  }
  // Only an axis-aligned rectangle given by its four corners drops anything.
  void fill(const std::vector<NormalisedPoint>& corners, int left, int bottom, int right, int top,
            bool rectangle) {
    auto in = [&](NormalisedPoint p) {
      return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    };
    if (rectangle) {
      std::erase_if(lines_, [&](const Item& earlier) {
        if (earlier.kind != 'T')
          return std::all_of(earlier.points.begin(), earlier.points.end(), in);
        const NormalisedPoint at = earlier.points[0];
        return in(at) &&
               in({at.x + static_cast<int>(earlier.chars.size()) * last_metrics_.char_width,
                   at.y + last_metrics_.line_height});
      });
    }
    lines_.push_back({'F', corners, ""});
  }
  std::vector<std::string> describe() const {
    std::vector<std::string> out;
    for (const Item& item : lines_) {
      std::string line(1, item.kind);
      for (NormalisedPoint p : item.points)
        line += " " + std::to_string(p.x) + "," + std::to_string(p.y);
      if (item.kind == 'T') line += " " + item.chars;
      out.push_back(line);
    }
    return out;
  }

 private:
  struct Item {
    char kind;
    std::vector<NormalisedPoint> points;
    std::string chars;
  };
  std::vector<Item> lines_;
  TextMetrics last_metrics_ = kNinetyColumnCell;
};

// A long run of calls on a few baselines and columns (and now and then another baseline), so
// that texts cover each other often and fills sweep them away, read now and then (reading packs
// the picture, and so, between reads, do enough drops) and cleared now and then: each read gives
// what the plain rules give, in the same order.
TEST(Picture, LongRunsMatchThePlainRules) {
  constexpr TextMetrics kNarrow{410, 1600};
  std::mt19937 random(24);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  Picture picture;
  PlainPicture plain;
  for (int call = 0; call < 50000; ++call) {
    const int what = pick(1000);
    if (what < 600) {
      // Now and then a baseline of its own, as text placed by a value is: many of those.
      const int y = pick(50) == 0 ? pick(30000) : pick(4) * 750;
      const NormalisedPoint at{pick(8) * 370, y};
      const std::string chars(static_cast<std::size_t>(pick(6)), static_cast<char>('A' + pick(26)));
      const TextMetrics metrics = pick(10) == 0 ? kNarrow : kWide;
      picture.text(at, chars, metrics);
      plain.text(at, chars, metrics);
    } else if (what < 750) {
      std::vector<NormalisedPoint> points(static_cast<std::size_t>(pick(3)));
      for (NormalisedPoint& p : points) p = {pick(10) * 400, pick(10) * 400};
      picture.polyline(points);
      plain.polyline(points);
    } else if (what < 985) {
      const int left = pick(8) * 370, bottom = pick(4) * 750;
      const int right = left + pick(6) * 370, top = bottom + pick(3) * 750;
      std::vector<NormalisedPoint> corners = rectangle(left, bottom, right, top);
      const bool rectangle = pick(5) != 0;
      if (!rectangle) corners.pop_back();
      picture.fill(corners);
      plain.fill(corners, left, bottom, right, top, rectangle);
    } else if (what < 999) {
      ASSERT_EQ(describe(picture), plain.describe()) << "after call " << call;
    } else {
      picture.clear();
      plain.clear();
    }
  }
  EXPECT_EQ(describe(picture), plain.describe());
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
