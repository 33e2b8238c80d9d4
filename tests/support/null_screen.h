#pragma once
// A screen back end that shows nothing and has no keys: tests derive from it and override only
// what they watch.

#include "platform/pc/keyboard.h"
#include "platform/screen_backend.h"

namespace vexa::test {

/// Every call does nothing; keys are the end of input.
class NullScreen : public platform::ScreenBackend {
 public:
  void set_raster(platform::ScreenRaster) override {}
  int read_key() override { return platform::kEndOfInput; }
  void bell() override {}
  void console_write(std::string_view) override {}
  void text_clear(int, int, int, int) override {}
  void text_write(int, int, std::string_view) override {}
  void open() override {}
  void close() override {}
  void clear() override {}
  void polyline(std::span<const platform::NormalisedPoint>) override {}
  void text(platform::NormalisedPoint, std::string_view) override {}
  void fill(std::span<const platform::NormalisedPoint>, int) override {}
};

}  // namespace vexa::test
