#pragma once
// What a workstation shows, kept as the drawing calls since its last clear, in normalised
// coordinates. Every back end keeps one: the terminal redraws from it on a resize, the snapshot,
// the window, the printer and the plotter render it. Filled areas (erasures) and opaque text drop
// what they cover entirely, so the picture stays small however long a session runs. Dropped
// items keep their storage for the next calls, so a picture in use allocates nothing once its
// items have grown to the sizes the program draws.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

namespace platform {

/// One drawing call.
struct PictureItem {
  enum class Kind { polyline, text, fill };
  Kind kind;
  std::vector<NormalisedPoint> points;  ///< the line's points, the text's position, the corners
  std::string characters;               ///< text only
};

/// The calls since the last clear, in order.
class Picture {
 public:
  /// Forgets everything (function 3, and opening the workstation).
  void clear() { count_ = 0; }
  /// Adds a polyline.
  void polyline(std::span<const NormalisedPoint> points);
  /// Adds text at a position (its lower left), opaque: it drops earlier text it covers whole.
  void text(NormalisedPoint at, std::string_view characters, const TextMetrics& metrics);
  /// Adds a background fill; it drops earlier items that lie wholly inside it.
  void fill(std::span<const NormalisedPoint> corners);
  /// The items in drawing order.
  std::span<const PictureItem> items() const { return {items_.data(), count_}; }

 private:
  /// A new last item of this kind, in storage an earlier item left if there is any.
  PictureItem& add(PictureItem::Kind kind);
  /// Drops the items for whose index dropped(i) holds, keeping the order of the others.
  template <class Predicate>
  void drop_if(Predicate dropped);

  /// Where an item's text starts and its length (-1 for other items), beside items_ and in its
  /// order: opaque text scans these, held together, rather than the items themselves.
  struct TextPlace {
    int x;
    int y;
    int length;
  };

  std::vector<PictureItem> items_;  ///< the first count_ are the picture; the rest are spare
  std::vector<TextPlace> places_;   ///< one for each item of items_
  std::size_t count_ = 0;
  TextMetrics metrics_ = kNinetyColumnCell;  ///< of the last text added: fills measure with it
};

}  // namespace platform
