#include "platform/render/picture.h"

#include <algorithm>

namespace platform {
namespace {

// The most points and characters one call of the graphics layer carries.
constexpr std::size_t kReservedPoints = 256;
constexpr std::size_t kReservedCharacters = 100;
// The length a place gives an item that is not text.
constexpr int kNotText = -1;

// A closed axis-aligned box in normalised coordinates.
struct Box {
  int left;
  int bottom;
  int right;
  int top;

  bool holds(NormalisedPoint p) const {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
  }
  bool holds(const Box& inner) const {
    return inner.left >= left && inner.right <= right && inner.bottom >= bottom && inner.top <= top;
  }
};

Box bounds_of(std::span<const NormalisedPoint> points) {
  Box box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (NormalisedPoint p : points) {
    box.left = std::min(box.left, p.x);
    box.right = std::max(box.right, p.x);
    box.bottom = std::min(box.bottom, p.y);
    box.top = std::max(box.top, p.y);
  }
  return box;
}

// Whether the corners are the four corners of their bounding box, in any order: then the polygon
// is that box. Any other polygon prunes nothing.
bool is_rectangle(std::span<const NormalisedPoint> corners, const Box& box) {
  if (corners.size() != 4) return false;
  const NormalisedPoint wanted[4] = {
      {box.left, box.bottom}, {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}};
  return std::all_of(std::begin(wanted), std::end(wanted), [&](NormalisedPoint w) {
    return std::find(corners.begin(), corners.end(), w) != corners.end();
  });
}

// The box a text paints: its cells from the lower left of the first character.
Box text_box(NormalisedPoint at, std::size_t length, const TextMetrics& metrics) {
  int width = static_cast<int>(length) * metrics.char_width;
  return {at.x, at.y, at.x + width, at.y + metrics.line_height};
}

Box text_box(const PictureItem& item, const TextMetrics& metrics) {
  return text_box(item.points[0], item.characters.size(), metrics);
}

bool inside(const PictureItem& item, const Box& box, const TextMetrics& metrics) {
  switch (item.kind) {
    case PictureItem::Kind::polyline:
      return std::all_of(item.points.begin(), item.points.end(),
                         [&](NormalisedPoint p) { return box.holds(p); });
    case PictureItem::Kind::text:
      return box.holds(text_box(item, metrics));
    case PictureItem::Kind::fill:
      return box.holds(bounds_of(item.points));
  }
  return false;
}

// Swaps two items field by field: their buffers change hands, and nothing is moved through a
// temporary item, which costs several times as much (the picture moves items on every drop).
void swap_items(PictureItem& a, PictureItem& b) noexcept {
  std::swap(a.kind, b.kind);
  a.points.swap(b.points);
  a.characters.swap(b.characters);
}

}  // namespace

PictureItem& Picture::add(PictureItem::Kind kind) {
  if (count_ == items_.size()) {
    // Room for the largest call the graphics layer passes, so that a slot, whichever call it
    // holds next, never needs to grow again.
    items_.emplace_back();
    items_.back().points.reserve(kReservedPoints);
    items_.back().characters.reserve(kReservedCharacters);
    places_.emplace_back();
  }
  places_[count_] = {0, 0, kNotText};
  PictureItem& item = items_[count_++];
  item.kind = kind;
  item.characters.clear();
  return item;
}

template <class Predicate>
void Picture::drop_if(Predicate dropped) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    if (dropped(i)) continue;
    if (kept != i) {
      swap_items(items_[kept], items_[i]);  // the dropped one's storage moves back
      places_[kept] = places_[i];
    }
    ++kept;
  }
  count_ = kept;
}

void Picture::polyline(std::span<const NormalisedPoint> points) {
  if (points.empty()) return;
  add(PictureItem::Kind::polyline).points.assign(points.begin(), points.end());
}

void Picture::text(NormalisedPoint at, std::string_view characters, const TextMetrics& metrics) {
  if (characters.empty()) return;
  const Box box = text_box(at, characters.size(), metrics);
  drop_if([&](std::size_t i) {
    const TextPlace& earlier = places_[i];
    // Cells of one height cover each other's only on the same baseline: that rejects most.
    return earlier.length != kNotText && earlier.y == at.y &&
           box.holds(
               text_box({earlier.x, earlier.y}, static_cast<std::size_t>(earlier.length), metrics));
  });
  PictureItem& item = add(PictureItem::Kind::text);
  places_[count_ - 1] = {at.x, at.y, static_cast<int>(characters.size())};
  item.points.assign(1, at);
  item.characters.assign(characters);
  metrics_ = metrics;
}

void Picture::fill(std::span<const NormalisedPoint> corners) {
  if (corners.empty()) return;
  Box box = bounds_of(corners);
  if (is_rectangle(corners, box)) {
    drop_if([&](std::size_t i) { return inside(items_[i], box, metrics_); });
  }
  add(PictureItem::Kind::fill).points.assign(corners.begin(), corners.end());
}

}  // namespace platform
