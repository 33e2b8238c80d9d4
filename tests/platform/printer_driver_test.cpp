// The printer workstation: each close puts the picture on a one-page PDF under the first free
// name, never over a file that is there, and a page that cannot be written is reported.

#include "platform/gsx/printer_driver.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform_fixture.h"
#include "support/no_file_writes.h"
#include "support/paper_image.h"

namespace platform::test {
namespace {

using vexa::test::TracedDrawing;
using vexa::test::TracedPoint;

class PrinterDriverTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    write("ASSIGN.SYS", "21 DD3EPSNL.SYS\r\n01 IBMHERP3.SYS\r\n:EOA");
    ASSERT_TRUE(gsx_load());
  }

  /// Opens the printer, draws a line and a text, closes it.
  void print_page() {
    ASSERT_TRUE(block_.open(21));
    block_.call(6, {0, 3600, 32767, 32767});
    block_.call(8, {2000, 8825}, {'A'});
    block_.call(2);
  }
};

TEST_F(PrinterDriverTest, EachPageTakesTheFirstFreeNameAndLeavesOthersAlone) {
  struct Case {
    const char* name;
    std::vector<std::string> there;  // files there before ("@" first: a link to nowhere)
    std::string written;
  };
  const Case cases[] = {
      {"empty directory", {}, "vexa-print-001.pdf"},
      {"001 taken", {"vexa-print-001.pdf"}, "vexa-print-002.pdf"},
      {"a gap is used", {"vexa-print-002.pdf"}, "vexa-print-001.pdf"},
      {"a dangling link counts as taken", {"@vexa-print-001.pdf"}, "vexa-print-002.pdf"},
      {"other devices' names do not count", {"vexa-plot-001.svg"}, "vexa-print-001.pdf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::string> expected{c.written};
    for (const std::string& there : c.there) {
      if (there.starts_with("@")) {
        std::filesystem::create_symlink(path("nowhere"), path(there.substr(1)));
        expected.insert(there.substr(1));
      } else {
        write(there, "mine");
        expected.insert(there);
      }
    }
    print_page();
    EXPECT_FALSE(gsx_output_failed());
    EXPECT_EQ(output_names(), expected);
    EXPECT_TRUE(vexa::test::read_file(path(c.written)).starts_with("%PDF-"));
    for (const std::string& there : c.there) {
      if (!there.starts_with("@")) {
        EXPECT_EQ(vexa::test::read_file(path(there)), "mine");
      }
    }
    for (const std::string& name : expected) std::filesystem::remove(path(name));
  }
}

TEST_F(PrinterDriverTest, SecondPageFollowsTheFirst) {
  print_page();
  print_page();
  EXPECT_EQ(output_names(), (std::set<std::string>{"vexa-print-001.pdf", "vexa-print-002.pdf"}));
}

// The page as pdftoppm draws it at 72 dots an inch: the picture is 720 x 540 points from
// (60.945, 27.64).
void map_to_page(TracedPoint p, double& x, double& y) {
  x = 60.945 + p.x * 720.0 / 32768;
  y = 27.64 + (32767 - p.y) * 540.0 / 32768;
}

TEST_F(PrinterDriverTest, PageShowsOnlyWhatWasDrawnSinceOpenOrClear) {
  if (!vexa::test::have_tool("pdftoppm")) GTEST_SKIP() << "pdftoppm (poppler-utils) is missing";
  print_page();
  // The second page: what was drawn before its clear does not show.
  ASSERT_TRUE(block_.open(21));
  block_.call(6, {0, 32767, 32767, 0});
  block_.call(3);
  block_.call(6, {4000, 13400, 4000, 5000, 29600, 5000, 16800, 20000});
  block_.call(8, {20000, 30000}, {'0', '1', '2'});
  block_.call(2);
  vexa::test::RunOptions options;
  options.directory = directory_;
  options.args = {"-c",
                  "pdftoppm -r 72 -gray -aa no -aaVector no -singlefile vexa-print-002.pdf page"};
  ASSERT_EQ(vexa::test::run_program("/bin/sh", options).status, 0);
  const vexa::test::GreyImage page = vexa::test::read_pnm(path("page.pgm"));
  EXPECT_EQ(page.width, 842);  // A4 landscape, one page
  EXPECT_EQ(page.height, 596);
  const TracedDrawing drawing{{{{4000, 13400}, {4000, 5000}, {29600, 5000}, {16800, 20000}}},
                              {{20000, 30000}, {20000 + 3 * 370, 30000 + 750}}};
  EXPECT_EQ(
      vexa::test::mismatches(page, drawing, map_to_page, {.clearance = 4.0, .grid_step = 300}),
      std::vector<std::string>{});
}

TEST_F(PrinterDriverTest, PageThatCannotBeWrittenIsReportedAndLeavesNoFile) {
  {
    vexa::test::NoFileWrites no_writes;
    print_page();
  }
  EXPECT_TRUE(gsx_output_failed());
  EXPECT_EQ(output_names(), std::set<std::string>{});
  // The next page that can be written clears the report and takes the name left free.
  print_page();
  EXPECT_FALSE(gsx_output_failed());
  EXPECT_EQ(output_names(), std::set<std::string>{"vexa-print-001.pdf"});
}

TEST_F(PrinterDriverTest, NoFreeNameIsAFailureAndOverwritesNothing) {
  for (int n = 1; n <= 999; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "vexa-print-%03d.pdf", n);
    write(name, "");
  }
  print_page();
  EXPECT_TRUE(gsx_output_failed());
  EXPECT_EQ(output_names().size(), 999u);
  EXPECT_EQ(vexa::test::read_file(path("vexa-print-001.pdf")), "");
}

}  // namespace
}  // namespace platform::test
