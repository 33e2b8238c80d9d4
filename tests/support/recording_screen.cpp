#include "support/recording_screen.h"

#include <memory>

#include "platform/gsx/gsx.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/text_screen.h"
#include "platform/trace.h"

namespace vexa::test {
namespace {

std::string point_text(platform::NormalisedPoint p) {
  return std::to_string(p.x) + "," + std::to_string(p.y);
}

std::string points_text(std::span<const platform::NormalisedPoint> points) {
  std::string text;
  for (auto p : points) text.append(" ").append(point_text(p));
  return text;
}

}  // namespace

std::string extended_key(int code) {
  return std::string{'\0', static_cast<char>(code)};
}

RecordingScreen::RecordingScreen(std::string_view keys) {
  add_keys(keys);
}

void RecordingScreen::add_keys(std::string_view keys) {
  for (char ch : keys) keys_.push_back(static_cast<unsigned char>(ch));
}

void RecordingScreen::clear_record() {
  console_.clear();
  calls_.clear();
}

int RecordingScreen::read_key() {
  if (keys_.empty()) return platform::kEndOfInput;
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

void RecordingScreen::text_clear(int top, int left, int bottom, int right) {
  calls_.push_back("vclear " + std::to_string(top) + "," + std::to_string(left) + " " +
                   std::to_string(bottom) + "," + std::to_string(right));
}

void RecordingScreen::text_write(int row, int col, std::string_view characters) {
  calls_.push_back("vwrite " + std::to_string(row) + "," + std::to_string(col) + " " +
                   std::string(characters));
}

void RecordingScreen::polyline(std::span<const platform::NormalisedPoint> points) {
  calls_.push_back("pline" + points_text(points));
}

void RecordingScreen::text(platform::NormalisedPoint at, std::string_view characters) {
  calls_.push_back("text " + point_text(at) + " " + std::string(characters));
}

void RecordingScreen::fill(std::span<const platform::NormalisedPoint> corners, int interior) {
  calls_.push_back("fill " + std::to_string(interior) + points_text(corners));
}

RecordingScreen& install_recording_screen(std::string_view keys) {
  auto screen = std::make_unique<RecordingScreen>(keys);
  RecordingScreen& installed = *screen;
  platform::install_screen_backend(std::move(screen));
  return installed;
}

void reset_platform() {
  platform::gsx_unload();
  platform::reset_screen_backend();
  platform::reset_trace();
  platform::reset_text_screen();
}

}  // namespace vexa::test
