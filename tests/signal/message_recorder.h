#pragma once
// Sees what an operation shows on the message line: while a MessageRecorder lives, the graphics
// layer is loaded with a screen back end that keeps every text drawn, and the screen workstation
// is open, so show_message goes all the way to a device.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "display/gsx_binding.h"
#include "interp/workspace.h"
#include "platform/gsx/gsx.h"
#include "platform/screen_backend.h"
#include "signal_fixture.h"
#include "support/null_screen.h"
#include "support/run_program.h"

namespace vexa::test {

/// A screen that draws nothing and keeps the texts.
class MessageScreen final : public NullScreen {
 public:
  explicit MessageScreen(std::vector<std::string>& texts) : texts_(texts) {}

  void text(platform::NormalisedPoint, std::string_view characters) override {
    texts_.emplace_back(characters);
  }

 private:
  std::vector<std::string>& texts_;
};

/// The message-line texts shown while it lives.
class MessageRecorder {
 public:
  MessageRecorder() {
    platform::install_screen_backend(std::make_unique<MessageScreen>(texts_));
    const std::string dir = make_temp_dir("vexa-signal-messages");
    write_file(dir + "/ASSIGN.SYS", "01 IBMHERP3.SYS\r\n:EOA\r\n");
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    open_workstation(kScreenWorkstation);
    std::filesystem::current_path(here);
    std::filesystem::remove_all(dir);
    texts_.clear();
  }

  ~MessageRecorder() {
    close_workstation();
    platform::gsx_unload();
    platform::reset_screen_backend();
  }

  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  /// The messages shown since the last call, in order: the message part of each line drawn
  /// (before the mode indicators) with trailing blanks cut, and a blank line as " ".
  std::vector<std::string> take() {
    std::vector<std::string> messages;
    for (const std::string& line : texts_) {
      std::string message = line.substr(0, kIndicatorColumn);
      message.erase(message.find_last_not_of(' ') + 1);
      messages.push_back(message.empty() ? " " : message);
    }
    texts_.clear();
    return messages;
  }

 private:
  // The first column of the mode indicators on the message line.
  static constexpr std::size_t kIndicatorColumn = 41;
  std::vector<std::string> texts_;
};

/// One run of an operation and the messages it shows.
struct ShownCase {
  const char* name;
  std::int16_t complex_mode;
  std::function<void()> run;
  std::vector<std::string> shown;
};

/// Runs each case (a statement abort ends it like any other) and compares what it showed.
inline void expect_shown(std::initializer_list<ShownCase> cases) {
  MessageRecorder recorder;
  for (const ShownCase& c : cases) {
    workspace.complex_flag = c.complex_mode;
    abort_message(c.run);
    EXPECT_EQ(recorder.take(), c.shown) << c.name;
  }
}

}  // namespace vexa::test
