// VEXA in a real terminal: a tmux pane of 100 x 50 with a UTF-8 locale, keys typed with
// send-keys and the screen read with capture-pane. The pane runs a shell that notes the
// terminal's mode (stty -g) before vexa starts and after it ends, and vexa's exit status.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

// A screen row as its characters (decoded from UTF-8), so columns can be counted.
using Row = std::u32string;

Row decode_utf8(const std::string& bytes) {
  Row row;
  for (std::size_t i = 0; i < bytes.size();) {
    unsigned char b = static_cast<unsigned char>(bytes[i]);
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? b : b & (0xFF >> (length + 1));
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < bytes.size(); ++k)
      code =
          code << 6 | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
    row += code;
    i += static_cast<std::size_t>(length);
  }
  return row;
}

bool is_braille(char32_t c) {
  return c >= 0x2800 && c <= 0x28FF;
}

// The marks that stand for dots where the locale is not UTF-8.
bool is_ascii_mark(char32_t c) {
  return c == '-' || c == '|' || c == '/' || c == '\\' || c == '.' || c == '+';
}

// The printable ASCII characters of columns [first, last) of a row, spaces left out.
std::string squeezed(const Row& row, std::size_t first, std::size_t last) {
  std::string text;
  for (std::size_t c = first; c < std::min(last, row.size()); ++c) {
    if (row[c] > ' ' && row[c] < 127) text += static_cast<char>(row[c]);
  }
  return text;
}

// A row as text, with "?" for what is not printable ASCII.
std::string ascii(const Row& row) {
  std::string text;
  for (char32_t c : row) text += c >= ' ' && c < 127 ? static_cast<char>(c) : '?';
  return text;
}

std::string find_tmux() {
  for (const char* path : {"/usr/bin/tmux", "/usr/local/bin/tmux", "/bin/tmux"}) {
    if (access(path, X_OK) == 0) return path;
  }
  return "";
}

// A socket name no other run uses: a server told to end may still be going when the next run
// of the same test process starts its own.
std::string unique_socket() {
  static int runs = 0;
  return "vexa-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++runs);
}

// One tmux server of its own (a private socket) with one pane running vexa in the session's
// directory, in the locale lang.
class TerminalRun {
 public:
  TerminalRun(const VexaSession& session, int width, int height,
              const std::string& lang = "C.UTF-8")
      : session_(session), tmux_(find_tmux()), socket_(unique_socket()) {
    // vexa starts through a shell that writes its pid, so the test can signal it.
    const std::string script =
        "ulimit -c 0; stty -g > before.txt; "
        "sh -c 'echo $$ > vexa.pid; exec \"$VEXA\"'; "
        "echo $? > status.txt; stty -g > after.txt; exec sleep 600";
    start_server({"new-session", "-d",
                  "-s",          "vexa",
                  "-x",          std::to_string(width),
                  "-y",          std::to_string(height),
                  "-c",          session.directory(),
                  "env",         "-u",
                  "GSX_SCREEN",  "-u",
                  "LC_ALL",      "-u",
                  "LC_CTYPE",    "LANG=" + lang,
                  "TERM=screen", "VEXA=" + build_path("vexa"),
                  "sh",          "-c",
                  script});
    socket_path_ = tmux({"display-message", "-p", "#{socket_path}"});
    if (!socket_path_.empty() && socket_path_.back() == '\n') socket_path_.pop_back();
  }
  // The server leaves its socket behind when it is killed.
  ~TerminalRun() {
    tmux({"kill-server"});
    if (!socket_path_.empty()) std::filesystem::remove(socket_path_);
  }
  TerminalRun(const TerminalRun&) = delete;
  TerminalRun& operator=(const TerminalRun&) = delete;

  /// Types keys as send-keys names them ("Enter", "C-c") or literal text (-l).
  void keys(const std::string& name) { tmux({"send-keys", "-t", "vexa", name}); }
  void type(const std::string& text) { tmux({"send-keys", "-t", "vexa", "-l", text}); }
  void resize(int width, int height) {
    tmux(
        {"resize-window", "-t", "vexa", "-x", std::to_string(width), "-y", std::to_string(height)});
  }

  /// The rows the pane shows now.
  std::vector<Row> screen() const {
    std::vector<Row> rows;
    std::istringstream in(tmux({"capture-pane", "-p", "-t", "vexa"}));
    for (std::string line; std::getline(in, line);) rows.push_back(decode_utf8(line));
    return rows;
  }
  /// Waits up to 10 seconds for the screen to satisfy the test; the last screen seen.
  bool wait_for(const std::function<bool(const std::vector<Row>&)>& test) const {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
      if (test(screen())) return true;
    }
    return false;
  }
  /// Waits for a text on some row (spaces left out of both).
  bool wait_for_text(const std::string& text) const {
    std::string wanted;
    for (char c : text)
      if (c != ' ') wanted += c;
    return wait_for([&](const std::vector<Row>& rows) {
      for (const Row& row : rows)
        if (squeezed(row, 0, row.size()).find(wanted) != std::string::npos) return true;
      return false;
    });
  }
  /// Waits for a file of the session's directory to be written; its text.
  std::string wait_for_file(const std::string& name) const {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
         std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
      std::string text = read_file(session_.path(name));
      if (!text.empty() && text.back() == '\n') return text;
    }
    return "";
  }

  /// Passes the title pages and the opening summary (drawn with marks is_mark).
  void start_up(bool (*is_mark)(char32_t) = is_braille) {
    ASSERT_TRUE(wait_for_text("V E X A"));
    keys("Enter");
    ASSERT_TRUE(wait_for_text("What comes next"));
    keys("Enter");
    ASSERT_TRUE(wait_for_text("Press any key to continue"));
    ASSERT_TRUE(wait_for([&](const std::vector<Row>& rows) {
      return !rows.empty() && !rows[0].empty() && is_mark(rows[0][0]);
    }));
    keys("Enter");
  }

 private:
  std::string tmux(std::vector<std::string> args) const {
    RunOptions options;
    options.args = {"-u", "-L", socket_};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.timeout_seconds = 20;
    return run_program(tmux_, options).out;
  }

  // The first call starts the server, which outlives it: it is given none of this process's
  // pipes, or reading the call's output would wait for the server to end.
  void start_server(std::vector<std::string> args) const {
    RunOptions options;
    options.args = {"-c",   "exec \"$0\" \"$@\" </dev/null >/dev/null 2>&1", tmux_, "-u", "-L",
                    socket_};
    options.args.insert(options.args.end(), args.begin(), args.end());
    options.timeout_seconds = 20;
    run_program("/bin/sh", options);
  }

  const VexaSession& session_;
  std::string tmux_;
  std::string socket_;
  std::string socket_path_;
};

// Where A's panel shows at a terminal size: the rows of its labels (the nearest rows to their
// y: max 12650, name 8825, min 5187), the column of its axis (x = 4000) and of the right border,
// the last column the drawing takes (89 of them from 89 to 177 columns).
struct PanelRows {
  int height;
  std::size_t max_row, name_row, min_row, axis_column, border_column;
};

void expect_panel_of_a(const std::vector<Row>& rows, const PanelRows& p,
                       bool (*is_mark)(char32_t) = is_braille) {
  ASSERT_EQ(rows.size(), static_cast<std::size_t>(p.height));
  EXPECT_EQ(squeezed(rows[p.max_row], 1, p.axis_column), "1");
  EXPECT_EQ(squeezed(rows[p.name_row], 1, p.axis_column), "A");
  EXPECT_EQ(squeezed(rows[p.min_row], 1, p.axis_column), "-1");
  for (std::size_t r = p.max_row; r <= p.min_row; ++r) {
    SCOPED_TRACE(r);
    // The pane's rows come without their trailing blanks: nothing is drawn past the border.
    ASSERT_EQ(rows[r].size(), p.border_column + 1);
    EXPECT_TRUE(is_mark(rows[r][p.axis_column]));    // the axis
    EXPECT_TRUE(is_mark(rows[r][p.border_column]));  // the border
    // The curve lies between the axis and the border.
    bool curve = false;
    for (std::size_t c = p.axis_column + 1; c < p.border_column; ++c) curve |= is_mark(rows[r][c]);
    EXPECT_TRUE(curve);
  }
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (find_tmux().empty()) GTEST_SKIP() << "tmux is not installed (scripts/install-deps.sh)";
  }
};

TEST_F(TerminalTest, DrawsMessagesAndRedrawsOnResize) {
  VexaSession session;
  TerminalRun run(session, 100, 50);
  run.start_up();
  run.type("A=SINX");
  run.keys("Enter");
  const PanelRows small{50, 30, 36, 41, 10, 88};
  ASSERT_TRUE(run.wait_for([&](const std::vector<Row>& rows) {
    return rows.size() == 50 && squeezed(rows[small.min_row], 1, small.axis_column) == "-1";
  }));
  expect_panel_of_a(run.screen(), small);

  run.type("FOO");
  run.keys("Enter");
  EXPECT_TRUE(run.wait_for_text("FUNCTION NOT FOUND"));
  // Each character takes one cell: the message line reads as typed, to the border's column.
  EXPECT_EQ(ascii(run.screen()[44]), "FUNCTION NOT FOUND" + std::string(62, ' ') + "VEXA v1.5");
  run.type("COMPLEX ON");
  run.keys("Enter");
  EXPECT_TRUE(run.wait_for_text("*COMPLEX*"));

  run.resize(120, 60);
  const PanelRows large{60, 36, 43, 50, 10, 88};
  ASSERT_TRUE(run.wait_for([&](const std::vector<Row>& rows) {
    return rows.size() == 60 && squeezed(rows[large.min_row], 1, large.axis_column) == "-1";
  }));
  expect_panel_of_a(run.screen(), large);
  EXPECT_TRUE(run.wait_for_text("*COMPLEX*"));

  // The hard copy's notice is console text: it shows on the normal screen once vexa has ended.
  run.type("PRINT");
  run.keys("Enter");
  run.type("EXIT");
  run.keys("Enter");
  EXPECT_EQ(run.wait_for_file("status.txt"), "0\n");
  EXPECT_EQ(run.wait_for_file("after.txt"), run.wait_for_file("before.txt"));
  EXPECT_TRUE(run.wait_for_text("Please wait, printing graphics screen..."));
}

// Where the locale is not UTF-8 the lines are ASCII marks: no byte of the screen is outside ASCII.
TEST_F(TerminalTest, AsciiMarksWithoutAUtf8Locale) {
  VexaSession session;
  TerminalRun run(session, 100, 50, "C");
  run.start_up(is_ascii_mark);
  run.type("A=SINX");
  run.keys("Enter");
  const PanelRows small{50, 30, 36, 41, 10, 88};
  ASSERT_TRUE(run.wait_for([&](const std::vector<Row>& rows) {
    return rows.size() == 50 && squeezed(rows[small.min_row], 1, small.axis_column) == "-1";
  }));
  const std::vector<Row> rows = run.screen();
  expect_panel_of_a(rows, small, is_ascii_mark);
  for (const Row& row : rows) {
    for (char32_t c : row) EXPECT_LT(c, 128u);
  }
}

// Ctrl-C is a key (the program ends with 130); a signal from outside ends it by the signal. Both
// leave the terminal as it was, with the console text of a hard copy shown.
TEST_F(TerminalTest, TerminalRestoredAfterCtrlCAndSignals) {
  const struct {
    const char* name;
    int signal;  // 0: type Ctrl-C
    const char* status;
  } cases[] = {
      {"Ctrl-C", 0, "130\n"},
      {"SIGTERM", SIGTERM, "143\n"},
      {"SIGHUP", SIGHUP, "129\n"},
      {"SIGINT", SIGINT, "130\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VexaSession session;
    TerminalRun run(session, 100, 50);
    run.start_up();
    run.type("A=SINX");
    run.keys("Enter");
    ASSERT_TRUE(run.wait_for_text("-1"));
    run.type("PRINT");
    run.keys("Enter");
    ASSERT_TRUE(run.wait_for([&](const std::vector<Row>&) {
      return std::filesystem::exists(session.path("vexa-print-001.pdf"));
    }));
    if (c.signal == 0) {
      run.keys("C-c");
    } else {
      std::string pid = run.wait_for_file("vexa.pid");
      ASSERT_FALSE(pid.empty());
      ASSERT_EQ(kill(std::stoi(pid), c.signal), 0);
    }
    EXPECT_EQ(run.wait_for_file("status.txt"), c.status);
    std::string before = run.wait_for_file("before.txt");
    ASSERT_FALSE(before.empty());
    EXPECT_EQ(run.wait_for_file("after.txt"), before);
    EXPECT_TRUE(run.wait_for_text("Please wait, printing graphics screen..."));
  }
}

// The names in a directory, sorted.
std::vector<std::string> names_in(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An ending signal while a command waits for a key (HELP's page, FILE's name) ends vexa by the
// signal with the terminal as it was, and leaves nothing behind.
TEST_F(TerminalTest, EndingSignalsDuringHelpAndFileRestoreTheTerminal) {
  const struct {
    const char* command;
    const char* waiting;  // on the screen once the command waits for a key
  } commands[] = {{"HELP", "VEXA HELP"}, {"FILE", "Enter file name below"}};
  for (const auto& command : commands) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      SCOPED_TRACE(std::string(command.command) + " " + std::to_string(signal_number));
      VexaSession session;
      TerminalRun run(session, 100, 50);
      run.start_up();
      run.type(command.command);
      run.keys("Enter");
      ASSERT_TRUE(run.wait_for_text(command.waiting));
      std::string pid = run.wait_for_file("vexa.pid");
      ASSERT_FALSE(pid.empty());
      ASSERT_EQ(kill(std::stoi(pid), signal_number), 0);
      EXPECT_EQ(run.wait_for_file("status.txt"), std::to_string(128 + signal_number) + "\n");
      std::string before = run.wait_for_file("before.txt");
      ASSERT_FALSE(before.empty());
      EXPECT_EQ(run.wait_for_file("after.txt"), before);
      EXPECT_EQ(names_in(session.directory()),
                (std::vector<std::string>{"ASSIGN.SYS", "after.txt", "before.txt", "status.txt",
                                          "vexa.dat", "vexa.pid"}));
    }
  }
}

}  // namespace
}  // namespace vexa::test
