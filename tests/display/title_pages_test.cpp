#include "display/title_pages.h"

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "display_fixture.h"
#include "interp/errors.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

using Lines = std::vector<std::string>;

/// The text screen lines of title lines first to last, written from row first_row on.
Lines title_rows(int first, int last, int first_row) {
  Lines lines;
  for (int i = first; i <= last; ++i) {
    std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    lines.push_back("vtext " + std::to_string(first_row + i - first) + ",0 \"title " + number +
                    "\"");
  }
  return lines;
}

Lines joined(std::initializer_list<Lines> parts) {
  Lines all;
  for (const Lines& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class TitlePagesTest : public DisplayTest {
 protected:
  void SetUp() override { open_program_data(); }
};

TEST_F(TitlePagesTest, TwoPagesAndAKeyAfterEachWhenAssignSysIsThere) {
  write_assign(kWideAssign);
  RecordingScreen& screen = script_keys("ab" + extended_key(59));
  show_title_pages();
  EXPECT_EQ(traced(), joined({{"vclear 0,0 24,79"},
                              title_rows(1, 25, 0),
                              {"key 97"},
                              {"vclear 13,1 23,77"},
                              title_rows(26, 37, 13),
                              {"key 98"},
                              {"vclear 0,0 24,79"}}));
  EXPECT_EQ(screen.keys_left(), 2u);  // no key is read after the last clearing
}

TEST_F(TitlePagesTest, MissingOrReadOnlyAssignSysShowsTheThirdPageAndEndsWithStatusOne) {
  for (bool present : {false, true}) {
    if (present) {
      write_assign(kWideAssign);
      chmod((directory_ + "/ASSIGN.SYS").c_str(), 0444);
    }
    script_keys("abc");
    mark_trace();
    EXPECT_EQ(program_end_status([] { show_title_pages(); }), 1) << present;
    EXPECT_EQ(traced(), joined({{"vclear 0,0 24,79"},
                                title_rows(1, 25, 0),
                                {"key 97"},
                                {"vclear 13,1 23,77"},
                                title_rows(26, 37, 13),
                                {"key 98"},
                                {"vclear 13,1 23,77"},
                                title_rows(38, 49, 13),
                                {"key 99"}}))
        << present;
    restart();
    open_program_data();
  }
}

TEST_F(TitlePagesTest, LowerCaseAssignSysIsFound) {
  write_file(directory_ + "/assign.sys", kWideAssign);
  script_keys("ab");
  show_title_pages();
  EXPECT_EQ(traced().back(), "vclear 0,0 24,79");
}

TEST_F(TitlePagesTest, CtrlCAndEndOfInputAtTheKeyWaits) {
  struct Case {
    bool assign;
    std::string keys;
    int status;
  };
  for (const Case& c : {Case{true, "\x03", 130}, Case{true, "a\x03", 130}, Case{true, "", 0},
                        Case{true, "a", 0}, Case{false, "ab", 1}, Case{false, "ab\x03", 130}}) {
    if (c.assign) write_assign(kWideAssign);
    script_keys(c.keys);
    EXPECT_EQ(program_end_status([] { show_title_pages(); }), c.status) << c.keys;
    restart();
    std::remove((directory_ + "/ASSIGN.SYS").c_str());
    open_program_data();
  }
}

}  // namespace
}  // namespace vexa::test
