// FILE: windows of a data file, the labels, the keys that scroll and stop, names and memory.

#include "files/file_viewer.h"

#include <sys/stat.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "support/null_screen.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

/// The value of data point j in the test's files (never 0, so zeros mark the end).
double data_value(long j) {
  return static_cast<double>(j + 1);
}

/// count data points, one a line.
std::string numbers(long count) {
  std::string text;
  for (long j = 0; j < count; ++j) text += std::to_string(j + 1) + "\r\n";
  return text;
}

/// What A's real part holds when the window starts at data point start of count.
std::vector<double> window(long start, long count) {
  std::vector<double> values(kPoints);
  for (int i = 0; i < kPoints; ++i) values[i] = start + i < count ? data_value(start + i) : 0.0;
  return values;
}

std::vector<double> real_part_of_a() {
  return {workspace.a.re.begin(), workspace.a.re.end()};
}

/// The messages of FILE up to the name typed: the prompt, cleared at the first key.
std::vector<std::string> with_prompt(std::vector<std::string> viewer) {
  viewer.insert(viewer.begin(), {"Enter file name below", ""});
  return viewer;
}

/// Marks in every part that FILE must leave (B, C, IB, IC) or clear (IA).
void mark_parts() {
  workspace.a.im.fill(5.0);
  workspace.b.re.fill(6.0);
  workspace.b.im.fill(7.0);
  workspace.c.re.fill(8.0);
  workspace.c.im.fill(9.0);
}

using FileViewerTest = FilesTest;

TEST_F(FileViewerTest, ShowsWindowsAndLabelsUntilTheDataEndsOrAKeyStops) {
  struct Case {
    const char* label;
    std::string bytes;
    std::string keys;  ///< after the name
    std::vector<std::string> messages;
    long start;  ///< data point at point 0 of the last window
    long count;  ///< data points in the file
  };
  std::string word_at_300 = numbers(299) + "word\r\n" + numbers(700);
  const Case cases[] = {
      {"empty file", "", "", {"End of file 0-256"}, 0, 0},
      {"10 numbers", numbers(10), "", {"End of file 0-256"}, 0, 10},
      {"LF line ends, DOS end of file",
       "1\n2\n3\n\x1a"
       "4\n",
       "",
       {"End of file 0-256"},
       0,
       3},
      {"exactly 256",
       numbers(256),
       "S",
       {"S to scroll any key stops", "End of file 128-384"},
       128,
       256},
      {"1000, S six times",
       numbers(1000),
       "SSSSSS",
       {"S to scroll any key stops", "128-384", "256-512", "384-640", "512-768", "640-896",
        "End of file 768-1024"},
       768,
       1000},
      {"lower-case s scrolls, then x stops",
       numbers(1000),
       "sSx",
       {"S to scroll any key stops", "128-384", "256-512", ""},
       256,
       1000},
      {"Enter stops", numbers(1000), "\r", {"S to scroll any key stops", ""}, 0, 1000},
      {"a blank stops", numbers(1000), " ", {"S to scroll any key stops", ""}, 0, 1000},
      {"T stops", numbers(1000), "sT", {"S to scroll any key stops", "128-384", ""}, 128, 1000},
      {"a word at item 300",
       word_at_300,
       "S",
       {"S to scroll any key stops", "End of file 128-384"},
       128,
       299},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    write_file("DATA.TXT", c.bytes);
    RecordingScreen& screen = start_screen("DATA.TXT\r" + c.keys);
    mark_parts();
    workspace.panel_part[0] = 'i';

    EXPECT_FALSE(run_command(file_command).aborted);
    EXPECT_EQ(messages(), with_prompt(c.messages));
    EXPECT_EQ(real_part_of_a(), window(c.start, c.count));
    EXPECT_EQ(screen.keys_left(), 0u);
    EXPECT_EQ(workspace.panel_part[0], 'r');
    for (int i = 0; i < kPoints; ++i) {
      ASSERT_EQ(workspace.a.im[i], 0.0);
      ASSERT_EQ(workspace.b.re[i], 6.0);
      ASSERT_EQ(workspace.b.im[i], 7.0);
      ASSERT_EQ(workspace.c.re[i], 8.0);
      ASSERT_EQ(workspace.c.im[i], 9.0);
    }
  }
}

TEST_F(FileViewerTest, FindsNamesTypedInUpperCaseAndRefusesWhatCannotBeRead) {
  std::filesystem::create_directories("sub/deeper");
  write_file("sub/deeper/data.txt", numbers(20));
  write_file("UPPER.TXT", numbers(30));
  write_file("readonly.txt", numbers(40));
  std::filesystem::permissions("readonly.txt", std::filesystem::perms(0444));
  write_file("both.txt", numbers(50));
  write_file("Both.txt", numbers(60));
  write_file("Two.txt", numbers(1));
  write_file("TWO.txt", numbers(2));
  ASSERT_EQ(mkfifo("FIFO", 0644), 0);
  struct Case {
    const char* typed;
    bool opens;
    long count;
  };
  const Case cases[] = {
      {"sub/deeper/data.txt", true, 20},  // the editor turns it to SUB/DEEPER/DATA.TXT
      {"UPPER.TXT", true, 30},
      {"readonly.txt", true, 40},
      {"missing.txt", false, 0},
      {"sub", false, 0},        // a directory opens but cannot be read
      {"FIFO", false, 0},       // refused at once: no writer is waited for
      {"/dev/null", false, 0},  // a device is no data file either
      {"both.txt", true, 50},   // BOTH.TXT: the lower-case form before the other case
      {"two.txt", false, 0},    // TWO.TXT: two other cases and no lower-case form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    restart();
    start_screen(std::string(c.typed) + "\r");
    mark_parts();
    workspace.a.re.fill(4.0);

    const CommandOutcome outcome = run_command(file_command);
    EXPECT_EQ(outcome.aborted, !c.opens);
    EXPECT_EQ(outcome.message, c.opens ? "" : "ERROR READING DATA FILE");
    EXPECT_EQ(messages(), with_prompt(c.opens ? std::vector<std::string>{"End of file 0-256"}
                                              : std::vector<std::string>{}));
    EXPECT_EQ(real_part_of_a(), c.opens ? window(0, c.count) : std::vector<double>(kPoints, 4.0));
    EXPECT_EQ(workspace.a.im[0], c.opens ? 0.0 : 5.0);
  }

  // A sysctl file refuses writing by its mode even to root, so this read-only file stays
  // read-only whoever runs the tests; its name, typed in upper case, is found ignoring case.
  const char* sysctl = "/proc/sys/kernel/ngroups_max";
  double ngroups_max = 0.0;
  if (!(std::ifstream(sysctl) >> ngroups_max)) GTEST_SKIP() << sysctl << " cannot be read";
  restart();
  start_screen(std::string(sysctl) + "\r");
  EXPECT_FALSE(run_command(file_command).aborted);
  EXPECT_EQ(messages(), with_prompt({"End of file 0-256"}));
  std::vector<double> expected(kPoints, 0.0);
  expected[0] = ngroups_max;
  EXPECT_EQ(real_part_of_a(), expected);
}

/// A screen that types a name, then S for ever, and draws nothing: a long file is viewed to its
/// end without any record growing.
class ScrollingScreen final : public NullScreen {
 public:
  explicit ScrollingScreen(std::string name, long& scrolls)
      : name_(std::move(name) + "\r"), scrolls_(scrolls) {}
  int read_key() override {
    if (at_ < name_.size()) return static_cast<unsigned char>(name_[at_++]);
    ++scrolls_;
    return 'S';
  }

 private:
  std::string name_;
  std::size_t at_ = 0;
  long& scrolls_;
};

/// The peak resident size of this process in kB (VmHWM), or -1 when unknown.
long peak_resident_kb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return -1;
}

TEST_F(FileViewerTest, ViewsA100MegabyteFileToItsEndInConstantMemory) {
  // 32 bytes a line: 3276800 numbers, 100 MB of text, 25 MB as doubles.
  constexpr long kLines = 100L * 1024 * 1024 / 32;
  {
    std::FILE* out = std::fopen("big.txt", "wb");
    ASSERT_NE(out, nullptr);
    FileHandle owner(out);
    // The digits of j + 1 over a line of blanks; they never get fewer, so none need clearing.
    char line[32];
    std::memset(line, ' ', sizeof line);
    line[30] = '\r';
    line[31] = '\n';
    for (long j = 0; j < kLines; ++j) {
      std::to_chars(line, line + 30, j + 1);
      ASSERT_EQ(std::fwrite(line, 1, sizeof line, out), sizeof line);
    }
  }
  ASSERT_EQ(std::filesystem::file_size("big.txt"), 100u * 1024 * 1024);
  long scrolls = 0;
  start_screen_on(std::make_unique<ScrollingScreen>("big.txt", scrolls));
  // Start the peak afresh where the kernel allows it.
  std::ofstream("/proc/self/clear_refs") << "5";
  const long before = peak_resident_kb();
  ASSERT_GT(before, 0);

  EXPECT_FALSE(run_command(file_command).aborted);
  const long grown = peak_resident_kb() - before;
  EXPECT_LT(grown, 8 * 1024) << "kB";
  // The end is found while the window starting at 128 k is filled, the first k for which
  // 128 k + 255 reaches point kLines: k = ceil((kLines - 255) / 128).
  const long last_scroll = (kLines - 255 + 127) / 128;
  EXPECT_EQ(scrolls, last_scroll);
  EXPECT_EQ(real_part_of_a(), window(128 * last_scroll, kLines));
  std::filesystem::remove("big.txt");
}

}  // namespace
}  // namespace vexa::test
