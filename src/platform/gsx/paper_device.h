#pragma once
// What the printer and the plotter share: each keeps the picture of the calls since it was
// opened or cleared, and writes it out when it is closed, remembering whether that worked.

#include <optional>
#include <string>

#include "platform/device.h"
#include "platform/render/picture.h"

namespace platform {

struct NativePart;

/// The native part that draws the pages; nullptr, with a line on standard error saying which
/// file could not be loaded and why, when it cannot be loaded.
const NativePart* page_drawing_part();

/// The character cell of the printer and the plotter: both answer a width of the 90-column
/// class (479, 7200).
inline constexpr TextMetrics kPaperMetrics = kNinetyColumnCell;

/// A device that puts its picture on paper when closed.
class PaperDevice : public Device {
 public:
  void open() override { picture_.clear(); }
  /// Writes the picture out (write_out) and records whether that failed.
  void close() override;
  void clear() override { picture_.clear(); }
  void polyline(std::span<const NormalisedPoint> points) override { picture_.polyline(points); }
  void text(NormalisedPoint at, std::string_view characters) override {
    picture_.text(at, characters, kPaperMetrics);
  }
  /// Only interior style 0, the background, is drawn; the others are not.
  void fill(std::span<const NormalisedPoint> corners, int interior) override {
    if (interior == 0) picture_.fill(corners);
  }

  /// Whether the last close could not write the output (false before any close).
  bool output_failed() const { return !output_name_; }
  /// The file the last close wrote (the first, where it writes several); "" after a close that
  /// failed, and before any close.
  std::string output_name() const { return output_name_.value_or(""); }

 protected:
  /// Writes the picture to the device's files: the name of the first; nullopt when they could
  /// not be written.
  virtual std::optional<std::string> write_out(const Picture& picture) = 0;

 private:
  Picture picture_;
  std::optional<std::string> output_name_ = std::string();
};

}  // namespace platform
