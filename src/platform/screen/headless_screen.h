#pragma once
// The headless back end: no screen at all, for scripts and tests. Keys are the bytes of an input
// file descriptor, one key a byte, read so that a script reading the same input after the
// program finds the bytes after its last key (pc/key_decoder.h); console text and the bell go to
// an output descriptor at once. Drawing
// only keeps the picture, and only for a snapshot that the settings ask for when the back end is
// made, or for the requests of --serve (the trace records the calls).

#include "platform/pc/key_decoder.h"
#include "platform/screen/screen_picture.h"
#include "platform/screen_backend.h"
#include "platform/settings.h"

namespace platform {

/// The headless back end, reading keys from in_fd and writing console text to out_fd.
class HeadlessScreen final : public ScreenBackend {
 public:
  /// A back end on standard input and standard output.
  HeadlessScreen() : HeadlessScreen(0, 1) {}
  /// A back end on the given descriptors (not closed by it).
  HeadlessScreen(int in_fd, int out_fd)
      : in_fd_(in_fd),
        out_fd_(out_fd),
        keeps_picture_(snapshot_asked() || settings().keep_screen_picture) {}

  void set_raster(ScreenRaster raster) override { picture_.set_raster(raster); }
  int read_key() override;
  void bell() override { console_write("\a"); }
  void console_write(std::string_view text) override;
  void text_clear(int, int, int, int) override {}
  void text_write(int, int, std::string_view) override {}

  void open() override { picture_.open(); }
  void close() override { picture_.close(); }
  void clear() override { picture_.clear(); }
  void polyline(std::span<const NormalisedPoint> points) override {
    if (keeps_picture_) picture_.polyline(points);
  }
  void text(NormalisedPoint at, std::string_view characters) override {
    if (keeps_picture_) picture_.text(at, characters);
  }
  void fill(std::span<const NormalisedPoint> corners, int interior) override {
    if (keeps_picture_) picture_.fill(corners, interior);
  }
  bool keeps_drawing() const override { return keeps_picture_; }

  /// What the screen shows: empty unless a snapshot or the picture was asked for when the
  /// back end was made.
  const ScreenPicture& picture() const { return picture_; }

 private:
  int in_fd_;
  int out_fd_;
  bool keeps_picture_;
  KeyDecoder decoder_;
  ScreenPicture picture_;
};

}  // namespace platform
