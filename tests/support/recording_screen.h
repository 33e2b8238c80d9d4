#pragma once
// A screen back end for unit tests: keys come from a script, and what the program shows is
// recorded. Install it with install_recording_screen (or platform::install_screen_backend).
//
//   auto& screen = vexa::test::install_recording_screen("A=SINX\r" + extended_key(59));
//   ... run the code under test ...
//   EXPECT_EQ(screen.console(), "\a");

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_backend.h"

namespace vexa::test {

/// The two keys of a function or cursor key: 0, then its code (59 is F1).
std::string extended_key(int code);

/// A back end with scripted keys that records console text, the bell and every drawing call.
class RecordingScreen final : public platform::ScreenBackend {
 public:
  /// Keys are the bytes of keys, one key a byte, delivered as they are (13 is Enter, 8
  /// backspace, 3 Ctrl-C; a 0 byte starts an extended key); then platform::kEndOfInput for ever.
  explicit RecordingScreen(std::string_view keys = "");

  /// Adds keys after those still to come.
  void add_keys(std::string_view keys);
  /// The keys not read yet.
  std::size_t keys_left() const { return keys_.size(); }
  /// Console text written so far, each bell as the byte 7 in its place.
  const std::string& console() const { return console_; }
  /// The drawing and text screen calls so far, one line each: "open", "close", "clear",
  /// "pline x,y x,y", "text x,y chars", "fill 0 x,y ...", "vclear t,l b,r", "vwrite r,c chars".
  const std::vector<std::string>& calls() const { return calls_; }
  /// The raster last set.
  platform::ScreenRaster raster() const { return raster_; }
  /// Forgets the console text and calls recorded so far.
  void clear_record();

  void set_raster(platform::ScreenRaster raster) override { raster_ = raster; }
  bool ninety_columns_fit() const override { return ninety_columns_fit_; }
  /// Sets whether the 90-column class shows whole, as a terminal of one size or another.
  void set_ninety_columns_fit(bool fit) { ninety_columns_fit_ = fit; }
  int read_key() override;
  void bell() override { console_ += '\a'; }
  void console_write(std::string_view text) override { console_ += text; }
  void text_clear(int top, int left, int bottom, int right) override;
  void text_write(int row, int col, std::string_view characters) override;
  void open() override { calls_.emplace_back("open"); }
  void close() override { calls_.emplace_back("close"); }
  void clear() override { calls_.emplace_back("clear"); }
  void polyline(std::span<const platform::NormalisedPoint> points) override;
  void text(platform::NormalisedPoint at, std::string_view characters) override;
  void fill(std::span<const platform::NormalisedPoint> corners, int interior) override;

 private:
  std::deque<int> keys_;
  std::string console_;
  std::vector<std::string> calls_;
  platform::ScreenRaster raster_{0, 0};
  bool ninety_columns_fit_ = true;
};

/// Installs a new recording back end with these keys in place of the one in use, and returns
/// it; it lives until the next install or platform::reset_screen_backend().
RecordingScreen& install_recording_screen(std::string_view keys = "");

/// Puts the platform layer back as at the start of a run: unloaded, no back end, trace closed,
/// text cursor home.
void reset_platform();

}  // namespace vexa::test
