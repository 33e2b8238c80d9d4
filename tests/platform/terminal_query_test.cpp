// The terminal's answers to the questions the terminal back end asks as it starts, read out of
// the bytes that arrive, and the keys typed among them kept as keys.

#include "platform/screen/terminal_query.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "platform/pc/keyboard.h"
#include "platform/screen/terminal_screen.h"
#include "support/pseudo_terminal.h"

namespace platform::test {
namespace {

using namespace std::chrono_literals;

// xterm's answers, as `xterm -ti vt340` sends them, and the fence.
constexpr std::string_view kVt340Attributes = "\x1b[?63;1;2;3;4;6;9;15;16;22;28;29c";
constexpr std::string_view kNoSixelAttributes = "\x1b[?62;1;6;9;15;22c";
constexpr std::string_view kFence = "\x1b[1;1R";

TEST(TerminalAnswers, AreReadOutOfWhatArrives) {
  const struct {
    std::string bytes;
    bool more_may_come;
    bool fenced;
    bool sixel;
    int cell_width;
    int cell_height;
    std::string typed;
    int max_width = 0;
    int max_height = 0;
  } cases[] = {
      {std::string(kVt340Attributes) + std::string(kFence), false, true, true, 0, 0, ""},
      {std::string(kNoSixelAttributes) + std::string(kFence), false, true, false, 0, 0, ""},
      // Keys before, between and after the answers; the cell as CSI 16 t reports it.
      {"a" + std::string(kVt340Attributes) + "b\x1b[6;20;10tc" + std::string(kFence) + "d", false,
       true, true, 10, 20, "abcd"},
      // A cursor key, and Shift-F3 (which looks like a cursor report of another place), are
      // keys.
      {"\x1b[A\x1b[1;2R" + std::string(kFence), false, true, false, 0, 0, "\x1b[A\x1b[1;2R"},
      // After the fence nothing is an answer.
      {std::string(kFence) + std::string(kVt340Attributes), false, true, false, 0, 0,
       std::string(kVt340Attributes)},
      // An answer begun at the end waits for the rest while more may come; else it was typed.
      {"k\x1b[?6", true, false, false, 0, 0, "k"},
      {"k\x1b[?6", false, false, false, 0, 0, "k\x1b[?6"},
      {"\x1b", false, false, false, 0, 0, "\x1b"},
      {"", false, false, false, 0, 0, ""},
      // Numbers too large, a cell of no size, a sequence far too long: no answers.
      {"\x1b[6;99999999999;10t", false, false, false, 0, 0, "\x1b[6;99999999999;10t"},
      {"\x1b[6;0;10t", false, false, false, 0, 0, "\x1b[6;0;10t"},
      {"\x1b[?" + std::string(80, '4') + "c", false, false, false, 0, 0,
       "\x1b[?" + std::string(80, '4') + "c"},
      // The largest image, as xterm reports it; a refusal (status 3) is an answer that tells
      // none; another item's report is no answer of ours.
      {std::string(kVt340Attributes) + "\x1b[?2;0;1000;1000S" + std::string(kFence), false, true,
       true, 0, 0, "", 1000, 1000},
      {"\x1b[?2;3;0S" + std::string(kFence), false, true, false, 0, 0, ""},
      {"\x1b[?2;0;0;1000S" + std::string(kFence), false, true, false, 0, 0, ""},
      {"\x1b[?1;0;256S" + std::string(kFence), false, true, false, 0, 0, "\x1b[?1;0;256S"},
  };
  for (const auto& c : cases) {
    const TerminalAnswers answers = parse_terminal_answers(c.bytes, c.more_may_come);
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(answers.fenced, c.fenced);
    EXPECT_EQ(answers.sixel, c.sixel);
    EXPECT_EQ(answers.cell_width, c.cell_width);
    EXPECT_EQ(answers.cell_height, c.cell_height);
    EXPECT_EQ(answers.typed, c.typed);
    EXPECT_EQ(answers.max_image_width, c.max_width);
    EXPECT_EQ(answers.max_image_height, c.max_height);
  }
}

TEST(TerminalAnswers, QuestionAsksTheCellOnlyWhereAsked) {
  EXPECT_EQ(terminal_question(false), "\x1b[c\x1b[?2;1;0S\x1b[H\x1b[6n");
  EXPECT_EQ(terminal_question(true), "\x1b[c\x1b[?2;1;0S\x1b[16t\x1b[H\x1b[6n");
}

// Reads from the test's end of the terminal until what was sent ends with wanted.
bool read_until(int fd, std::string& sent, std::string_view wanted) {
  for (auto end = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < end;) {
    if (sent.ends_with(wanted)) return true;
    pollfd ready{fd, POLLIN, 0};
    char buffer[4096];
    if (poll(&ready, 1, 20) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) sent.append(buffer, static_cast<std::size_t>(n));
  }
  return sent.ends_with(wanted);
}

void send(int fd, std::string_view bytes) {
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// The test plays the terminal: keys typed before the answers (a cursor key among them), one
// between them, one after, the first answer in two pieces; the back end reads them all as keys,
// in order, and takes the answer's 4.
TEST(TerminalAnswers, KeysTypedDuringTheQuestionArriveAsKeys) {
  vexa::test::PseudoTerminal terminal;
  ASSERT_TRUE(terminal.ok());
  const pid_t child = fork();
  if (child == 0) {
    std::FILE* tty = terminal.take_in_child();
    auto screen = TerminalScreen::start(tty, tty, "xterm", TerminalGraphics::kAuto);
    if (!screen) _exit(3);
    int keys[5];
    for (int& key : keys) key = screen->read_key();
    const bool images = screen->draws_images();
    screen.reset();
    const bool in_order =
        keys[0] == 'k' && keys[1] == 0 && keys[2] == kScanUp && keys[3] == 'e' && keys[4] == 'y';
    _exit(in_order && images ? 0 : 1);
  }
  std::string sent;
  const bool asked = read_until(terminal.master_fd(), sent, "\x1b[6n");
  EXPECT_TRUE(asked) << testing::PrintToString(sent);
  if (asked) {
    // xterm's Up key in the keypad's mode, which curses decodes from the keys given back too.
    send(terminal.master_fd(), "k\x1bOA" + std::string(kVt340Attributes.substr(0, 9)));
    send(terminal.master_fd(), std::string(kVt340Attributes.substr(9)) + "e");
    send(terminal.master_fd(), std::string(kFence) + "y");
  }
  const int status = terminal.drain_until_exit(child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

}  // namespace
}  // namespace platform::test
