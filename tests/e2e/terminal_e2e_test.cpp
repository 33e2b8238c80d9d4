// VEXA in a real terminal: a tmux pane (100 x 50, and the sizes the two screen classes are made
// for, 80 x 24 and 89 x 44) with a UTF-8 locale, keys typed with send-keys and the screen read
// with capture-pane. The pane runs a shell that notes the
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
#include "platform/screen/terminal_text_grid.h"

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
              const std::string& lang = "C.UTF-8", const std::string& config_home = "",
              const std::string& graphics = "auto")
      : session_(session), tmux_(find_tmux()), socket_(unique_socket()) {
    // vexa starts through a shell that writes its pid, so the test can signal it.
    const std::string script =
        "ulimit -c 0; stty -g > before.txt; "
        "sh -c 'echo $$ > vexa.pid; exec \"$VEXA\"'; "
        "echo $? > status.txt; stty -g > after.txt; exec sleep 600";
    start_server({"new-session", "-d", "-s", "vexa", "-x", std::to_string(width), "-y",
                  std::to_string(height), "-c", session.directory(), "env", "-u", "GSX_SCREEN",
                  "-u", "LC_ALL", "-u", "LC_CTYPE", "LANG=" + lang, "TERM=screen",
                  "VEXA=" + build_path("vexa"), "VEXA_GRAPHICS=" + graphics,
                  // The configuration folder is the session's own, unless one is given.
                  "XDG_CONFIG_HOME=" + (config_home.empty() ? session.path("config") : config_home),
                  "sh", "-c", script});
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

// Where A's panel shows at a terminal size: the rows of its labels (max 12650, name 8825, min
// 5187; the panel takes the rows inside its band, 5000 to 13400, and a label the row its cell's
// middle falls in), the column of its axis (x = 4000) and of the right border, the last column
// the drawing takes (89 of them from 89 to 177 columns).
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
  const PanelRows small{50, 30, 35, 41, 10, 88};
  ASSERT_TRUE(run.wait_for([&](const std::vector<Row>& rows) {
    return rows.size() == 50 && squeezed(rows[small.min_row], 1, small.axis_column) == "-1";
  }));
  expect_panel_of_a(run.screen(), small);

  run.type("FOO");
  run.keys("Enter");
  EXPECT_TRUE(run.wait_for_text("FUNCTION NOT FOUND"));
  // Each character takes one cell: the message line reads as typed, on the row under the upper
  // separator's (row 44), from the cell right of the frame's left edge.
  const Row message = run.screen()[45];
  ASSERT_FALSE(message.empty());
  EXPECT_TRUE(is_braille(message[0]));
  EXPECT_EQ(ascii(message.substr(1)), "FUNCTION NOT FOUND" + std::string(62, ' ') + "VEXA v1.5");
  run.type("COMPLEX ON");
  run.keys("Enter");
  EXPECT_TRUE(run.wait_for_text("*COMPLEX*"));

  run.resize(120, 60);
  const PanelRows large{60, 36, 42, 49, 10, 88};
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

// The dots of a braille cell (0 for a cell that is not braille).
unsigned dots_of(char32_t c) {
  return is_braille(c) ? static_cast<unsigned>(c - 0x2800) : 0;
}

// Whether the plot area's frame is whole on an 80-column screen whose upper separator (the
// frame's bottom edge) lies on row upper: the top edge's dots across row 0, the left and right
// edges' full dot columns down to it, and dots in every cell of that row. A text on any of
// those cells would show as a character instead.
bool frame_whole(const std::vector<Row>& rows, std::size_t upper) {
  constexpr unsigned kTopDots = 0x09, kLeftDots = 0x47, kRightDots = 0xB8;
  constexpr std::size_t kColumns = 80;
  if (rows.size() <= upper) return false;
  for (std::size_t r = 0; r <= upper; ++r) {
    if (rows[r].size() != kColumns) return false;
    const unsigned left = dots_of(rows[r][0]);
    const unsigned right = dots_of(rows[r][kColumns - 1]);
    if (r < upper && ((left & kLeftDots) != kLeftDots || (right & kRightDots) != kRightDots))
      return false;
  }
  for (std::size_t c = 0; c < kColumns; ++c) {
    if ((dots_of(rows[0][c]) & kTopDots) != kTopDots || dots_of(rows[upper][c]) == 0) return false;
  }
  return true;
}

// Whether some row holds the text (spaces left out of both).
bool shows(const std::vector<Row>& rows, const std::string& text) {
  std::string wanted;
  for (char c : text)
    if (c != ' ') wanted += c;
  for (const Row& row : rows)
    if (squeezed(row, 0, row.size()).find(wanted) != std::string::npos) return true;
  return false;
}

// In 24 rows the 25-row text screen shows its rows 1 to 24: the prompts on the last row stay
// readable, in either screen class and on the page for a missing ASSIGN.SYS.
TEST_F(TerminalTest, TitlePagePromptsIn24Rows) {
  const struct {
    const char* name;
    std::string assign_sys;
  } cases[] = {
      {"90-column class", kHerculesAssign}, {"80-column class", kCgaAssign}, {"no ASSIGN.SYS", ""}};
  auto prompt_on_last_row = [](const std::string& first_line, const std::string& prompt) {
    return [=](const std::vector<Row>& rows) {
      return rows.size() == 24 && shows(rows, first_line) &&
             squeezed(rows[23], 0, rows[23].size()) == prompt;
    };
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VexaSession session(c.assign_sys);
    // Without ASSIGN.SYS the page shows where the first-use default cannot be written: a
    // configuration home that is a file.
    write_file(session.path("not-a-folder"), "");
    TerminalRun run(session, 80, 24, "C.UTF-8",
                    c.assign_sys.empty() ? session.path("not-a-folder") : "");
    ASSERT_TRUE(run.wait_for(prompt_on_last_row("V E X A", "Pressanykeytocontinue")));
    run.keys("Enter");
    ASSERT_TRUE(run.wait_for(prompt_on_last_row("What comes next", "Pressanykeytocontinue")));
    run.keys("Enter");
    if (c.assign_sys.empty()) {
      ASSERT_TRUE(
          run.wait_for(prompt_on_last_row("ASSIGN.SYS is missing", "PressanykeytoendVEXA")));
      run.keys("Enter");
      EXPECT_EQ(run.wait_for_file("status.txt"), "1\n");
    } else {
      EXPECT_TRUE(run.wait_for([](const std::vector<Row>& rows) {
        return !rows.empty() && !rows[0].empty() && is_braille(rows[0][0]);
      }));
    }
  }
}

// In 80 x 24, in either class, the plot area's frame stays whole through the summary, a plot,
// both HELP pages and the plots HELP brings back: no erase takes an edge's dots and no text
// lands on an edge's cell. The 90-column class has its upper separator on row 21, the
// 80-column class on row 18.
TEST_F(TerminalTest, FrameStaysWholeIn80x24) {
  const struct {
    const char* name;
    std::string assign_sys;
    std::size_t upper;
    std::vector<std::string> help_pages;  // a text of each
  } cases[] = {{"90-column class", kHerculesAssign, 21, {"VEXA HELP", "COMMANDS"}},
               {"80-column class", kCgaAssign, 18, {"VEXA HELP", "WAVEFORMS", "COMMANDS"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VexaSession session(c.assign_sys);
    TerminalRun run(session, 80, 24);
    auto frame_and = [&](const std::string& text) {
      return run.wait_for([&](const std::vector<Row>& rows) {
        return frame_whole(rows, c.upper) && shows(rows, text);
      });
    };
    ASSERT_TRUE(run.wait_for_text("V E X A"));
    run.keys("Enter");
    ASSERT_TRUE(run.wait_for_text("What comes next"));
    run.keys("Enter");
    EXPECT_TRUE(frame_and("Quenlow"));  // the summary
    run.keys("Enter");
    EXPECT_TRUE(run.wait_for([&](const std::vector<Row>& rows) {
      if (!frame_whole(rows, c.upper)) return false;
      for (std::size_t r = 1; r < c.upper; ++r)
        if (!squeezed(rows[r], 0, rows[r].size()).empty()) return false;
      return true;
    }));
    run.type("A=SINX");
    run.keys("Enter");
    EXPECT_TRUE(frame_and("-1"));
    run.type("HELP");
    run.keys("Enter");
    for (const std::string& page : c.help_pages) {
      EXPECT_TRUE(frame_and(page));
      run.keys("Enter");
    }
    EXPECT_TRUE(frame_and("-1"));
  }
}

// Where the terminal has a row for each line of a HELP page (89 x 44 for the 90-column class,
// 80 x 24 for the 80-column class), consecutive lines of text take consecutive rows: the first
// page's lines, from "VEXA HELP" to its last line before a blank one, with no blank row between.
/// The start of line n (from 1) of the help text, as the screen shows it.
std::string help_line_start(std::size_t n) {
  std::istringstream help(read_file(std::string(VEXA_SOURCE_DIR) + "/data/help.txt"));
  std::string line;
  for (std::size_t i = 0; i < n; ++i) std::getline(help, line);
  const std::size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? "" : line.substr(first, 20);
}

TEST_F(TerminalTest, HelpLinesTakeConsecutiveRows) {
  const struct {
    const char* name;
    std::string assign_sys;
    int width, height;
    std::size_t lines;  // the first page's consecutive lines of text
    std::string last;
  } cases[] = {
      {"90-column class", kHerculesAssign, 89, 44, 24, help_line_start(24)},
      {"80-column class", kCgaAssign, 80, 24, 13, help_line_start(13)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VexaSession session(c.assign_sys);
    TerminalRun run(session, c.width, c.height);
    run.start_up();
    run.type("HELP");
    run.keys("Enter");
    ASSERT_TRUE(run.wait_for_text("VEXA HELP"));
    const std::vector<Row> rows = run.screen();
    std::size_t first = 0;
    while (first < rows.size() && !shows({rows[first]}, "VEXA HELP")) ++first;
    ASSERT_LT(first + c.lines, rows.size());
    for (std::size_t r = first; r < first + c.lines; ++r) {
      EXPECT_FALSE(squeezed(rows[r], 1, rows[r].size() - 1).empty()) << "row " << r;
    }
    EXPECT_TRUE(shows({rows[first + c.lines - 1]}, c.last));
  }
}

// The terminal places text by the coordinates the display draws at (kScreenTextLayouts): a
// headless run of each class draws its separators, message line and HELP's first lines there.
TEST(TerminalTextLayout, IsWhereTheDisplayDraws) {
  const struct {
    std::string assign_sys;
    platform::TextMetrics cell;
    int message_x, help_x;
  } cases[] = {{kHerculesAssign, platform::kNinetyColumnCell, 100, 2000},
               {kCgaAssign, platform::kEightyColumnCell, 200, 400}};
  for (const auto& c : cases) {
    const platform::ScreenTextLayout& layout = *platform::screen_text_layout(c.cell);
    SCOPED_TRACE(layout.cell.char_width);
    VexaSession session(c.assign_sys);
    const SessionResult result = session.run(kPastStartUp + "HELP\n\x1b" + "EXIT\n");
    auto drawn = [&](const std::string& prefix) {
      for (const std::string& line : result.trace)
        if (line.starts_with(prefix)) return true;
      return false;
    };
    for (int y : {layout.upper_separator_y, layout.lower_separator_y}) {
      const std::string at = std::to_string(y);
      EXPECT_TRUE(drawn("pline 0," + at + " 32767," + at)) << y;
    }
    const int message_y = layout.lower_separator_y + 200;
    EXPECT_TRUE(drawn("text " + std::to_string(c.message_x) + "," + std::to_string(message_y)));
    for (int j = 0; j < layout.band_lines; ++j) {
      const int y = layout.first_line_y - j * layout.line_step;
      EXPECT_TRUE(drawn("text " + std::to_string(c.help_x) + "," + std::to_string(y))) << y;
    }
  }
}

// Whether columns [first, last) of a row hold no dots and no characters.
bool blank(const Row& row, std::size_t first, std::size_t last) {
  for (std::size_t c = first; c < std::min(last, row.size()); ++c)
    if (row[c] != ' ' && row[c] != 0x2800) return false;
  return true;
}

// In 80 x 24 with the 80-column class each panel keeps to its rows: after B=GAUSS, whose peak
// reaches B's top, C=FT(A) is flat (A is 0), and C's rows (1 to 5) show only its labels, left of
// the axis (column 9), and its line on the bottom row; the row between C and B (6) is empty up to
// the border (column 79). The summary's prompt on the message line (row 19) keeps off the
// frame's left edge.
TEST_F(TerminalTest, PanelsKeepToTheirRowsIn80x24) {
  VexaSession session(kCgaAssign);
  TerminalRun run(session, 80, 24);
  ASSERT_TRUE(run.wait_for_text("V E X A"));
  run.keys("Enter");
  ASSERT_TRUE(run.wait_for_text("What comes next"));
  run.keys("Enter");
  ASSERT_TRUE(run.wait_for_text("Press any key to continue"));
  ASSERT_TRUE(run.wait_for([](const std::vector<Row>& rows) {
    return rows.size() == 24 && rows[19].size() > 26 && is_braille(rows[19][0]) &&
           ascii(rows[19].substr(1, 25)) == "Press any key to continue";
  }));
  run.keys("Enter");
  run.type("B=GAUSS");
  run.keys("Enter");
  run.type("C=FT(A)");
  run.keys("Enter");
  ASSERT_TRUE(run.wait_for([](const std::vector<Row>& rows) {
    return rows.size() == 24 && squeezed(rows[21], 0, rows[21].size()) == "B=GAUSS" &&
           squeezed(rows[22], 0, rows[22].size()) == "C=FT(A)";
  }));
  const std::vector<Row> rows = run.screen();
  constexpr std::size_t kAxis = 9, kBorder = 79;
  EXPECT_EQ(squeezed(rows[1], 1, kAxis), "0");
  EXPECT_EQ(squeezed(rows[3], 1, kAxis), "C");
  EXPECT_EQ(squeezed(rows[5], 1, kAxis), "0");
  for (std::size_t r = 1; r <= 6; ++r) {
    SCOPED_TRACE(r);
    ASSERT_EQ(rows[r].size(), kBorder + 1);
    if (r <= 5) {
      EXPECT_TRUE(is_braille(rows[r][kAxis]));
    }
    if (r != 5) {
      EXPECT_TRUE(blank(rows[r], kAxis + 1, kBorder)) << ascii(rows[r]);
    }
  }
  // The bottom axis reaches x 29600, column 72.
  for (std::size_t c = kAxis; c <= 72; ++c) EXPECT_TRUE(is_braille(rows[5][c])) << c;
  // B's curve reaches its top row (7), where its maximum label stands.
  EXPECT_FALSE(blank(rows[7], kAxis + 1, kBorder));
  EXPECT_EQ(squeezed(rows[7], 1, kAxis), "1");
}

// With sixel images asked for inside tmux (which answers the terminal's questions but shows no
// images), the plot area is left to the image: no braille there; the message line, the history
// and the input line below it are text as ever.
TEST_F(TerminalTest, WithImagesTheMessageLineAndHistoryStayText) {
  VexaSession session;
  TerminalRun run(session, 89, 44, "C.UTF-8", "", "sixel");
  ASSERT_TRUE(run.wait_for_text("V E X A"));
  run.keys("Enter");
  ASSERT_TRUE(run.wait_for_text("What comes next"));
  run.keys("Enter");
  ASSERT_TRUE(run.wait_for_text("Press any key to continue"));
  run.keys("Enter");
  run.type("A=SINX");
  run.keys("Enter");
  run.type("B=FT(Q)");
  run.keys("Enter");
  ASSERT_TRUE(run.wait_for([](const std::vector<Row>& rows) {
    return rows.size() == 44 && squeezed(rows[41], 0, rows[41].size()) == "A=SINX" &&
           squeezed(rows[42], 0, rows[42].size()) == "B=FT(Q)";
  }));
  const std::vector<Row> rows = run.screen();
  // The upper separator of the 90-column class (y 3900) falls in row 38; the message line is 39.
  for (std::size_t r = 0; r <= 38; ++r) EXPECT_TRUE(blank(rows[r], 0, rows[r].size())) << r;
  EXPECT_NE(squeezed(rows[39], 0, rows[39].size()).find("FUNCTIONNOTFOUND"), std::string::npos)
      << ascii(rows[38]) << "\n"
      << ascii(rows[39]) << "\n"
      << ascii(rows[40]);
}

// In 200 x 60 (each character position two cells) texts read in consecutive cells: the line
// being typed, the history and the message line's indicator.
TEST_F(TerminalTest, TextsReadWithoutGapsIn200x60) {
  VexaSession session;
  TerminalRun run(session, 200, 60);
  run.start_up();
  run.type("B=GAUSS");
  // A row that reads the text from its first column to its end, or that holds it.
  auto on_some_row = [&](const std::string& text, bool whole) {
    return run.wait_for([&](const std::vector<Row>& rows) {
      for (const Row& row : rows)
        if (whole ? ascii(row) == text : ascii(row).find(text) != std::string::npos) return true;
      return false;
    });
  };
  EXPECT_TRUE(on_some_row("B=GAUSS_", true));
  run.keys("Enter");
  run.type("COMPLEX ON");
  run.keys("Enter");
  EXPECT_TRUE(on_some_row("*COMPLEX*", false));
  EXPECT_TRUE(on_some_row("B=GAUSS", true));
  EXPECT_TRUE(on_some_row("COMPLEX ON", true));
}

// The write calls a process has made, from its /proc/PID/io (-1 where it cannot be read).
long long writes_of(const std::string& pid) {
  std::istringstream io(read_file("/proc/" + pid + "/io"));
  for (std::string name; io >> name;) {
    long long value = 0;
    io >> value;
    if (name == "syscw:") return value;
  }
  return -1;
}

// The terminal gets each frame in one write: a key's echo is one, a statement's refresh after
// its Enter at most 3 (counted by the kernel for the vexa process; each count is read once the
// pane shows what the keys drew, and the next key's count holds any write that came later).
TEST_F(TerminalTest, EachFrameIsOneWrite) {
  VexaSession session;
  TerminalRun run(session, 89, 44);
  run.start_up();
  const std::string pid = run.wait_for_file("vexa.pid");
  ASSERT_FALSE(pid.empty());
  const std::string vexa = pid.substr(0, pid.size() - 1);
  ASSERT_TRUE(run.wait_for(
      [](const std::vector<Row>& rows) { return rows.size() == 44 && ascii(rows[43]) == "_"; }));
  long long before = writes_of(vexa);
  if (before < 0) GTEST_SKIP() << "no /proc/PID/io here";
  std::string typed;
  for (char key : std::string("A=SINX")) {
    typed += key;
    run.type(std::string(1, key));
    ASSERT_TRUE(run.wait_for([&](const std::vector<Row>& rows) {
      return rows.size() == 44 && ascii(rows[43]) == typed + "_";
    }));
    const long long now = writes_of(vexa);
    EXPECT_EQ(now - before, 1) << typed;
    before = now;
  }
  run.keys("Enter");
  ASSERT_TRUE(run.wait_for([](const std::vector<Row>& rows) {
    return rows.size() == 44 && ascii(rows[42]) == "A=SINX" && ascii(rows[43]) == "_" &&
           shows(rows, "-1");
  }));
  const long long after_statement = writes_of(vexa);
  EXPECT_LE(after_statement - before, 3);
  run.type("B");
  ASSERT_TRUE(run.wait_for(
      [](const std::vector<Row>& rows) { return rows.size() == 44 && ascii(rows[43]) == "B_"; }));
  EXPECT_LE(writes_of(vexa) - before, 4);
}

// Where the locale is not UTF-8 the lines are ASCII marks: no byte of the screen is outside ASCII.
TEST_F(TerminalTest, AsciiMarksWithoutAUtf8Locale) {
  VexaSession session;
  TerminalRun run(session, 100, 50, "C");
  run.start_up(is_ascii_mark);
  run.type("A=SINX");
  run.keys("Enter");
  const PanelRows small{50, 30, 35, 41, 10, 88};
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
