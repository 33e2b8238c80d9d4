// SAVE and RESTORE: the six files, their exact text, partial restores and failed saves.

#include "files/array_files.h"

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "files_fixture.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

const std::vector<std::string> kRestoreMessages = {
    "restoring A from A.DAT",   "restoring B from B.DAT",   "restoring C from C.DAT",
    "restoring IA from IA.DAT", "restoring IB from IB.DAT", "restoring IC from IC.DAT"};

/// The six parts in file order.
std::array<std::array<double, kPoints>*, 6> parts() {
  // Pointers into the live workspace, so a test that fills a part through them changes what SAVE
  // writes and sees what RESTORE reads.
  return {&workspace.a.re, &workspace.b.re, &workspace.c.re,
          &workspace.a.im, &workspace.b.im, &workspace.c.im};
}

/// The first n of messages, then optionally the blank that ends a command.
std::vector<std::string> first(const std::vector<std::string>& messages, std::size_t n,
                               bool blank) {
  // n must not exceed the size of messages, as the end iterator is not checked.
  std::vector<std::string> texts(messages.begin(), messages.begin() + static_cast<long>(n));
  if (blank) texts.push_back("");
  return texts;
}

/// The lines of a file.
std::vector<std::string> lines_of(const std::string& bytes) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < bytes.size();) {
    // Only CR LF ends a line, so a file written with bare line feeds comes back as one long line
    // and fails the counts. An unterminated tail counts as a line.
    std::size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) end = bytes.size();
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

using ArrayFilesTest = FilesTest;

TEST_F(ArrayFilesTest, SaveThenRestoreGivesSevenDigitsBackAndSavesTheSameBytes) {
  start_screen();
  // Values of every size and sign in every part, with exact zeros and a negative zero.
  for (int k = 0; k < 6; ++k) {
    for (int i = 0; i < kPoints; ++i) {
      double v = std::sin(0.37 * i + k) * std::pow(10.0, i % 41 - 20) * (k + 1);
      (*parts()[k])[i] = i % 50 == 7 ? 0.0 : i % 50 == 8 ? -0.0 : v;
    }
  }
  (*parts()[2])[100] = 1e300;
  (*parts()[2])[101] = -1e-300;
  std::array<std::array<double, kPoints>, 6> saved;
  for (int k = 0; k < 6; ++k) saved[k] = *parts()[k];
  EXPECT_FALSE(run_command(save_arrays).aborted);
  EXPECT_EQ(messages(), first(kSaveMessages, 6, true));

  std::array<std::string, 6> bytes;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  for (int k = 0; k < 6; ++k) {
    bytes[k] = read_file(kSaveNames[k]);
    // 15 bytes a line, one more for each minus sign.
    std::size_t negatives = 0;
    for (double v : *parts()[k]) negatives += std::signbit(v) ? 1 : 0;
    EXPECT_EQ(bytes[k].size(), 3840 + negatives) << kSaveNames[k];
    EXPECT_EQ(lines_of(bytes[k]).size(), 256u) << kSaveNames[k];
    struct stat info {};
    ASSERT_EQ(::stat(kSaveNames[k].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask) << kSaveNames[k];
  }

  for (auto* part : parts()) part->fill(12345.0);
  start_screen();
  EXPECT_FALSE(run_command(restore_arrays).aborted);
  EXPECT_EQ(messages(), first(kRestoreMessages, 6, true));
  for (int k = 0; k < 6; ++k) {
    const auto& original = saved[k];
    for (int i = 0; i < kPoints; ++i) {
      // Six decimals of a mantissa in [1, 10): within half a unit of the seventh digit.
      EXPECT_NEAR((*parts()[k])[i], original[i], 5.0000001e-7 * std::fabs(original[i]))
          << kSaveNames[k] << " point " << i;
    }
  }

  EXPECT_FALSE(run_command(save_arrays).aborted);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(read_file(kSaveNames[k]), bytes[k]) << kSaveNames[k];
  EXPECT_EQ(directory_names(), (std::vector<std::string>{"ASSIGN.SYS", "a.dat", "b.dat", "c.dat",
                                                         "ia.dat", "ib.dat", "ic.dat"}));
}

TEST_F(ArrayFilesTest, WritesEachValueAsItsExactLineAndReadsNonFiniteValuesBack) {
  struct Case {
    double value;
    const char* line;
  };
  // 123456.75 has the mantissa 1.2345675, which rounds up to 1.234568. 9.9999996 rounds to
  // 10.000000, so the carry must move into the exponent. The sign of a NaN is dropped.
  const Case cases[] = {
      {1.0, "1.000000E+000"},
      {-0.03125, "-3.125000E-002"},
      {0.0, "0.000000E+000"},
      {-0.0, "-0.000000E+000"},
      {123456.75, "1.234568E+005"},
      {9.9999996, "1.000000E+001"},
      {1e-300, "1.000000E-300"},
      {-1e300, "-1.000000E+300"},
      {5e-324, "4.940656E-324"},
      {kInf, "INF"},
      {-kInf, "-INF"},
      {kNaN, "NAN"},
      {-kNaN, "NAN"},
  };
  start_screen();
  for (std::size_t i = 0; i < std::size(cases); ++i) workspace.a.re[i] = cases[i].value;
  ASSERT_FALSE(run_command(save_arrays).aborted);
  const std::vector<std::string> lines = lines_of(read_file("a.dat"));
  ASSERT_EQ(lines.size(), 256u);
  for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(lines[i], cases[i].line);
  // Point 255 lies beyond the 13 cases, so it still holds the zero the workspace started with.
  EXPECT_EQ(lines[255], "0.000000E+000");

  workspace.a.re.fill(7.0);
  ASSERT_FALSE(run_command(restore_arrays).aborted);
  // 9 to 12 are the places of the non-finite values in cases; a case inserted before them shifts
  // these indexes.
  EXPECT_EQ(workspace.a.re[9], kInf);
  EXPECT_EQ(workspace.a.re[10], -kInf);
  EXPECT_TRUE(std::isnan(workspace.a.re[11]));
  EXPECT_TRUE(std::isnan(workspace.a.re[12]));
}

/// The value that the test's own files hold for point i of part k.
double file_value(int k, int i) {
  // Part 1, point 5 gives 2005. With fewer than 1000 points a part, no value occurs in two parts.
  return 1000.0 * (k + 1) + i;
}

/// Point i of part k as a line: plain integers, no exponent.
std::string plain_file(int k, int count = kPoints) {
  std::string text;
  for (int i = 0; i < count; ++i) text += std::to_string(static_cast<int>(file_value(k, i))) + "\n";
  return text;
}

TEST_F(ArrayFilesTest, RestoreStopsAtTheFirstFileThatFailsKeepingWhatItHasRead) {
  constexpr int kAll = 6;
  struct Case {
    const char* label;
    int part;             ///< the file the case writes in its own way
    std::string bytes;    ///< its text; "" for no file, "/" a directory, "|" a FIFO in its place
    int failing_part;     ///< kAll when RESTORE succeeds
    int points_restored;  ///< of the failing part
  };
  std::string several, exponents, word_at_100, with_dos_end;
  for (int i = 0; i < kPoints; ++i) {
    char number[32];
    several +=
        std::to_string(static_cast<int>(file_value(0, i))) + (i % 5 == 4 ? "\r\n\r\n" : " \t");
    std::snprintf(number, sizeof number, i % 2 ? "%.3E\n" : "%.0f\n", file_value(1, i));
    exponents += number;
    word_at_100 +=
        i == 99 ? std::string("word\n") : std::to_string(static_cast<int>(file_value(1, i))) + "\n";
  }
  const Case cases[] = {
      {"all six plain", 0, plain_file(0), kAll, 0},
      {"ic.dat missing", 5, "", 5, 0},
      {"a.dat of 300 numbers", 0, plain_file(0) + plain_file(5, 44), kAll, 0},
      {"several a line, blank lines, CR LF", 0, several, kAll, 0},
      {"1.5E+03 and 1500 forms", 1, exponents, kAll, 0},
      {"a word at item 100 of b.dat", 1, word_at_100, 1, 99},
      {"c.dat of 200 numbers", 2, plain_file(2, 200), 2, 200},
      {"ia.dat ended by a DOS end of file", 3, plain_file(3) + "\x1a", kAll, 0},
      {"DOS end of file at item 51 of ib.dat", 4, plain_file(4, 50) + "\x1a" + plain_file(4), 4,
       50},
      {"a directory a.dat", 0, "/", 0, 0},
      {"a FIFO b.dat, refused without waiting for a writer", 1, "|", 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    restart();
    for (int k = 0; k < 6; ++k) write_file(kSaveNames[k], plain_file(k));
    std::filesystem::remove(kSaveNames[c.part]);
    if (c.bytes == "/")
      std::filesystem::create_directory(kSaveNames[c.part]);
    else if (c.bytes == "|")
      ASSERT_EQ(mkfifo(kSaveNames[c.part].c_str(), 0644), 0);
    else if (!c.bytes.empty())
      write_file(kSaveNames[c.part], c.bytes);
    for (auto* part : parts()) part->fill(-1.0);
    start_screen();

    const CommandOutcome outcome = run_command(restore_arrays);
    EXPECT_EQ(outcome.aborted, c.failing_part != kAll);
    EXPECT_EQ(outcome.message, c.failing_part != kAll ? "ERROR READING DATA FILE" : "");
    EXPECT_EQ(messages(), c.failing_part == kAll
                              ? first(kRestoreMessages, 6, true)
                              : first(kRestoreMessages, c.failing_part + 1, false));
    for (int k = 0; k < 6; ++k) {
      int restored = k < c.failing_part ? kPoints : k == c.failing_part ? c.points_restored : 0;
      for (int i = 0; i < kPoints; ++i) {
        ASSERT_EQ((*parts()[k])[i], i < restored ? file_value(k, i) : -1.0)
            << kSaveNames[k] << " point " << i;
      }
    }
    std::filesystem::remove_all(kSaveNames[c.part]);
  }
}

}  // namespace
}  // namespace vexa::test
