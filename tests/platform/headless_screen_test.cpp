// The headless back end: keys from the bytes of its input, console text to its output.

#include "platform/screen/headless_screen.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/pc/keyboard.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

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

// A regular file with bytes written into it, open for reading from its start.
class KeyFile {
 public:
  explicit KeyFile(const std::string& bytes) {
    vexa::test::write_file(dir_.file("keys"), bytes);
    fd_ = ::open(dir_.file("keys").c_str(), O_RDONLY);
    EXPECT_GE(fd_, 0);
  }
  ~KeyFile() { ::close(fd_); }
  int read_end() const { return fd_; }
  /// The file's offset: where the next reader starts.
  off_t offset() const { return ::lseek(fd_, 0, SEEK_CUR); }

 private:
  vexa::test::TempDir dir_{"vexa-keys"};
  int fd_ = -1;
};

TEST(HeadlessScreen, BytesBecomeKeys) {
  // A carriage return that ends one block of a file read and its line feed that starts the next.
  const std::string across_blocks = std::string(4095, 'x') + "\r\n";
  std::vector<int> across_keys(4095, 'x');
  across_keys.insert(across_keys.end(), {13, kEndOfInput});
  const struct {
    std::string input;
    std::vector<int> keys;
  } cases[] = {
      {across_blocks, across_keys},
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
    SCOPED_TRACE(c.input.substr(0, 8));
    Pipe pipe(c.input);
    HeadlessScreen from_pipe(pipe.read_end(), -1);
    EXPECT_EQ(keys_of(from_pipe, c.keys.size()), c.keys);
    KeyFile file(c.input);
    HeadlessScreen from_file(file.read_end(), -1);
    EXPECT_EQ(keys_of(from_file, c.keys.size()), c.keys);
  }
}

TEST(HeadlessScreen, GivesAFileBackFromTheByteAfterTheLastKey) {
  KeyFile file("1\r\n2\r3" + std::string(5000, '4'));
  {
    HeadlessScreen screen(file.read_end(), -1);
    EXPECT_EQ(keys_of(screen, 4), (std::vector<int>{'1', 13, '2', 13}));
  }
  EXPECT_EQ(file.offset(), 5);  // at the "3"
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
