#include "platform/render/picture.h"

#include <algorithm>

namespace platform {
namespace {

// The most points and characters one call of the graphics layer carries.
constexpr std::size_t kReservedPoints = 256;
constexpr std::size_t kReservedCharacters = 100;
// The lengths a place gives an item that is not text, and one dropped.
constexpr int kNotText = -1;
constexpr int kDropped = -2;
// The fewest dropped items that packing waits for.
constexpr std::size_t kPackAfter = 32;
// The most baselines whose rows a clear keeps: the screen's texts use a few dozen.
constexpr std::size_t kKeptRows = 256;

// A closed axis-aligned box in normalised coordinates.
struct Box {
  int left;
  int bottom;
  int right;
  int top;

  bool holds(NormalisedPoint p) const {
    return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
  }
  // Without a branch a point, so that the loop runs as vector operations: a polyline whose first
  // point lies in the box (one of the same panel) mostly lies in it whole.
  bool holds_all(std::span<const NormalisedPoint> points) const {
    bool all = true;
    for (NormalisedPoint p : points) {
      all &= (p.x >= left) & (p.x <= right) & (p.y >= bottom) & (p.y <= top);
    }
    return all;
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
      return box.holds(item.points.front()) && box.holds_all(item.points);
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

void Picture::clear() {
  count_ = 0;
  dropped_ = 0;
  // The rows stay, emptied, with their storage: the next picture draws on the same baselines.
  // Past kKeptRows baselines (text placed by values, say) they start again, so that their
  // number stays bounded.
  if (rows_.size() > kKeptRows) rows_.clear();
  for (Row& row : rows_) row.texts.clear();
}

std::span<const PictureItem> Picture::items() const {
  if (dropped_ > 0) pack();
  return {items_.data(), count_};
}

PictureItem& Picture::add(PictureItem::Kind kind) {
  // Packing once the dropped items are as many as the others costs a pass over the picture for
  // every so many drops, however seldom it is read: the slots in use stay within about twice
  // the items shown.
  if (dropped_ >= kPackAfter && dropped_ >= count_ - dropped_) pack();
  if (count_ == items_.size()) add_slot();
  places_[count_] = {0, 0, kNotText};
  PictureItem& item = items_[count_++];
  item.kind = kind;
  item.characters.clear();
  return item;
}

void Picture::add_slot() {
  // Room for the largest call the graphics layer passes, so that a slot, whichever call it
  // holds next, never needs to grow again.
  items_.emplace_back();
  items_.back().points.reserve(kReservedPoints);
  items_.back().characters.reserve(kReservedCharacters);
  places_.emplace_back();
}

void Picture::drop(std::size_t i) {
  places_[i].length = kDropped;
  ++dropped_;
}

void Picture::pack() const {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    if (places_[i].length == kDropped) continue;
    if (kept != i) {
      swap_items(items_[kept], items_[i]);  // the dropped one's storage moves back
      places_[kept] = places_[i];
    }
    ++kept;
  }
  count_ = kept;
  dropped_ = 0;
  for (Row& row : rows_) row.texts.clear();
  for (std::size_t i = 0; i < count_; ++i) {
    if (places_[i].length != kNotText) row(places_[i].y).push_back(i);
  }
}

std::vector<std::size_t>& Picture::row(int y) const {
  if (last_row_ < rows_.size() && rows_[last_row_].y == y) return rows_[last_row_].texts;
  auto found = std::lower_bound(rows_.begin(), rows_.end(), y,
                                [](const Row& row, int wanted) { return row.y < wanted; });
  // A new baseline, rare once the screen has been drawn: its row stays for the next pictures.
  if (found == rows_.end() || found->y != y) found = rows_.insert(found, Row{y, {}});
  last_row_ = static_cast<std::size_t>(found - rows_.begin());
  return found->texts;
}

void Picture::polyline(std::span<const NormalisedPoint> points) {
  if (points.empty()) return;
  add(PictureItem::Kind::polyline).points.assign(points.begin(), points.end());
}

void Picture::text(NormalisedPoint at, std::string_view characters, const TextMetrics& metrics) {
  if (characters.empty()) return;
  const int length = static_cast<int>(characters.size());
  const int right = at.x + length * metrics.char_width;
  // Cells of one height cover each other's only on the same baseline, and then whole when they
  // lie between the new text's ends: only that row's texts are looked at. Those a fill dropped
  // leave the row here. The row stays where it is while the text is added (packing only
  // refills the rows).
  std::vector<std::size_t>& texts = row(at.y);
  std::erase_if(texts, [&](std::size_t i) {
    const TextPlace& earlier = places_[i];
    if (earlier.length == kDropped) return true;
    if (earlier.x < at.x || earlier.x + earlier.length * metrics.char_width > right) return false;
    drop(i);
    return true;
  });
  PictureItem& item = add(PictureItem::Kind::text);
  const std::size_t placed = count_ - 1;  // after add, which may have packed the picture
  places_[placed] = {at.x, at.y, length};
  texts.push_back(placed);
  // Not assign(1, at), which costs a tenth of the call in WebAssembly.
  item.points.resize(1);
  item.points[0] = at;
  item.characters.assign(characters);
  metrics_ = metrics;
}

void Picture::fill(std::span<const NormalisedPoint> corners) {
  if (corners.empty()) return;
  Box box = bounds_of(corners);
  if (is_rectangle(corners, box)) {
    // A text's place says where its cells lie, without reading the item.
    for (std::size_t i = 0; i < count_; ++i) {
      const TextPlace& place = places_[i];
      if (place.length == kDropped) continue;
      const bool covered =
          place.length == kNotText
              ? inside(items_[i], box, metrics_)
              : box.holds(
                    text_box({place.x, place.y}, static_cast<std::size_t>(place.length), metrics_));
      if (covered) drop(i);
    }
  }
  add(PictureItem::Kind::fill).points.assign(corners.begin(), corners.end());
}

}  // namespace platform
