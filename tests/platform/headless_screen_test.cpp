// The headless back end: keys from the bytes of its input, console text to its output.

#include "platform/screen/headless_screen.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/pc/keyboard.h"

namespace platform::test {
namespace {

// A pipe with bytes written into it and its write end closed, read by a headless back end.
class Pipe {
 public:
  explicit Pipe(const std::string& bytes) {
    EXPECT_EQ(::pipe(fds_), 0);
    EXPECT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fds_[1]);
  }
  ~Pipe() { ::close(fds_[0]); }
  int read_end() const { return fds_[0]; }
  /// What is still in the pipe after the back end has read.
  std::string rest() const {
    std::string rest;
    char ch;
    while (::read(fds_[0], &ch, 1) == 1) rest += ch;
    return rest;
  }

 private:
  int fds_[2] = {-1, -1};
};

std::vector<int> keys_of(HeadlessScreen& screen, std::size_t n) {
  std::vector<int> keys;
  for (std::size_t i = 0; i < n; ++i) keys.push_back(screen.read_key());
  return keys;
}

TEST(HeadlessScreen, BytesBecomeKeys) {
  const struct {
    std::string input;
    std::vector<int> keys;
  } cases[] = {
      {"AB", {'A', 'B', kEndOfInput}},
      {"\n", {13, kEndOfInput}},
      {"\r", {13, kEndOfInput}},
      {"\r\n", {13, kEndOfInput}},
      {"\r\r\n\n", {13, 13, 13, kEndOfInput}},
      {"\n\r", {13, 13, kEndOfInput}},
      {"x\x7F\b", {'x', 8, 8, kEndOfInput}},
      {std::string("\0;\x03\x1B\xFF", 5), {0, 59, 3, 27, 255, kEndOfInput}},
      {"", {kEndOfInput, kEndOfInput}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    Pipe pipe(c.input);
    HeadlessScreen screen(pipe.read_end(), -1);
    EXPECT_EQ(keys_of(screen, c.keys.size()), c.keys);
  }
}

TEST(HeadlessScreen, ReadsNoFurtherThanTheKeyDelivered) {
  Pipe pipe("1\r\n2\r3");
  HeadlessScreen screen(pipe.read_end(), -1);
  EXPECT_EQ(keys_of(screen, 4), (std::vector<int>{'1', 13, '2', 13}));
  EXPECT_EQ(pipe.rest(), "3");
}

TEST(HeadlessScreen, ConsoleTextAndBellGoToTheOutput) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  {
    HeadlessScreen screen(-1, fds[1]);
    screen.console_write("\n\nPlease wait, printing graphics screen...");
    screen.bell();
    screen.polyline({});  // drawing writes nothing
    screen.text_write(0, 0, "title");
  }
  ::close(fds[1]);
  std::string out;
  char ch;
  while (::read(fds[0], &ch, 1) == 1) out += ch;
  ::close(fds[0]);
  EXPECT_EQ(out, "\n\nPlease wait, printing graphics screen...\a");
}

}  // namespace
}  // namespace platform::test
