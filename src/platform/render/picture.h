#pragma once
// What a workstation shows, kept as the drawing calls since its last clear, in normalised
// coordinates. Every back end keeps one: the terminal redraws from it on a resize, the snapshot,
// the window, the printer and the plotter render it. Filled areas (erasures) and opaque text drop
// what they cover entirely, so the picture stays small however long a session runs. Dropped
// items keep their storage for the next calls, so a picture in use allocates nothing once its
// items have grown to the sizes the program draws.
//
// A drop only marks the item; the items are packed again when they are read (or when the marked
// ones outnumber the rest), so that a text, drawn many times a statement, costs the few texts on
// its own baseline rather than a pass over the whole picture.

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
  void clear();
  /// Adds a polyline.
  void polyline(std::span<const NormalisedPoint> points);
  /// Adds text at a position (its lower left), opaque: it drops earlier text it covers whole.
  void text(NormalisedPoint at, std::string_view characters, const TextMetrics& metrics);
  /// Adds a background fill; it drops earlier items that lie wholly inside it.
  void fill(std::span<const NormalisedPoint> corners);
  /// The items in drawing order (packing the dropped ones out first).
  std::span<const PictureItem> items() const;
  /// The item added last, which no call has dropped yet (there must be one); no packing.
  const PictureItem& last() const { return items_[count_ - 1]; }

 private:
  /// A new last item of this kind, in storage an earlier item left if there is any.
  PictureItem& add(PictureItem::Kind kind);
  /// One more slot, its storage reserved: kept out of add's way, which seldom needs it.
  [[gnu::noinline]] void add_slot();
  /// Marks item i dropped.
  void drop(std::size_t i);
  /// Moves the dropped items behind the others, keeping their order, and indexes the texts again.
  void pack() const;
  /// The places of the texts on the baseline y (a new, empty row for a new baseline).
  std::vector<std::size_t>& row(int y) const;

  /// Where an item's text starts and its length (kNotText for other items, kDropped for an
  /// item dropped), beside items_ and in its order.
  struct TextPlace {
    int x;
    int y;
    int length;
  };

  // Packing, which changes nothing that the picture shows, happens on reading: hence mutable.
  mutable std::vector<PictureItem> items_;  ///< the first count_ are the picture and the dropped
  mutable std::vector<TextPlace> places_;   ///< one for each item of items_
  /// The places in items_ of the texts on one baseline, dropped ones possibly among them.
  struct Row {
    int y;
    std::vector<std::size_t> texts;
  };
  mutable std::vector<Row> rows_;     ///< by y, baselines texts have had (kept over clears)
  mutable std::size_t last_row_ = 0;  ///< the row found last: texts come on one row in runs
  mutable std::size_t count_ = 0;
  mutable std::size_t dropped_ = 0;          ///< of the first count_
  TextMetrics metrics_ = kNinetyColumnCell;  ///< of the last text added: fills measure with it
};

}  // namespace platform
