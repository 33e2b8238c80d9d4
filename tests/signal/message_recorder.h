#pragma once
// Sees what an operation shows on the message line: while a MessageRecorder lives, the message
// line is drawn into it instead of onto a screen.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "display/message_line.h"
#include "interp/workspace.h"
#include "signal_fixture.h"

namespace vexa::test {

/// The message-line texts shown while it lives.
class MessageRecorder {
 public:
  MessageRecorder() : previous_(replace_message_line_drawer(record)) { lines().clear(); }

  ~MessageRecorder() {
    replace_message_line_drawer(previous_);
    lines().clear();
  }

  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  /// The messages shown since the last call, in order: the message part of each line drawn
  /// (before the mode indicators) with trailing blanks cut, and a blank line as " ".
  std::vector<std::string> take() {
    std::vector<std::string> messages;
    for (const std::string& line : lines()) {
      std::string message = line.substr(0, kIndicatorColumn);
      message.erase(message.find_last_not_of(' ') + 1);
      messages.push_back(message.empty() ? " " : message);
    }
    lines().clear();
    return messages;
  }

 private:
  // The first column of the mode indicators on the message line.
  static constexpr std::size_t kIndicatorColumn = 41;

  static std::vector<std::string>& lines() {
    static std::vector<std::string> drawn;
    return drawn;
  }
  static void record(const char* line, int length) { lines().emplace_back(line, length); }

  MessageLineDrawer previous_;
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
