// CONFIG run end to end, as an installer would run it: both editions in a fresh directory, the
// answers on standard input, then the exact console text, the exact bytes of assign.sys and
// runvexa.bat, and the exit status.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace {

using vexa::test::build_path;
using vexa::test::ProgramResult;
using vexa::test::read_file;
using vexa::test::run_program;
using vexa::test::RunOptions;
using vexa::test::TempDir;
using vexa::test::write_file;
namespace fs = std::filesystem;

// The dialogue's texts, in the order they are shown.
const std::string kBanner =
    "CONFIG\n"
    "Configures VEXA 1.5, the signal-processing calculator, for your computer.\n"
    "Quenlow Software\n";
const std::string kFullOpening = kBanner +
                                 "\nThe CONFIG program will configure VEXA to run on your computer."
                                 "\nPlease make a backup copy of this disk now, as this program"
                                 "\nwill customize this disk to run only on your system."
                                 "\n\nTo make a backup copy press Ctrl-Break now.  Otherwise,"
                                 "\npress any key to continue...";
const std::string kRequirements =
    "\n\nTo run VEXA you must have an IBM PC/XT/AT/System/2 or"
    "\ncompatible with 256K of memory, running DOS 2.1 or higher."
    "\nIn addition, VEXA requires a graphics adapter.\n";
const std::string kRequirementsQ = "\nDo you have this minimum configuration, (Y) or (N) ? ";
const std::string kTooLittle =
    "\nVEXA will not be able to run without those minimum hardware requirements\n\n";
const std::string kAdapters =
    "\n\nThe next step is to identify your graphics adapter,"
    "\nVEXA supports the "
    "\n (1) Hercules graphics adapter or compatible."
    "\n (2) IBM CGA, EGA, VGA adapters or compatible.\n";
const std::string kAdapterQ = "\nWhich do you have, (1) or (2) (or (3) for not listed) ? ";
const std::string kNotListed =
    "\nRelease 2.0 of VEXA will support more graphics devices."
    "\nContact Quenlow Software for availability.";
const std::string kDevices =
    "\n\nVEXA supports the following graphics output devices"
    "\n (1) No output device."
    "\n (2) IBM/Epson graphics printer or compatible"
    "\n (3) Hewlett Packard 7470A/7475A plotter or compatible"
    "\n (4) Both (2) and (3)\n";
const std::string kDeviceQ = "\nWhich do you have, (1), (2), (3) or (4) ? ";
const std::string kPrinterNote = "\n\n**NOTE: The printer must be connected to printer port #1\n";
const std::string kPlotterNote =
    "\n\n**NOTE: The plotter must be connected to the COM1 port"
    "\n        and set up according to the instructions in the"
    "\n        plotter manual.  Recommended 2400 baud or less.";
const std::string kBothNotes =
    kPlotterNote + "\n\n**NOTE: The printer must be connected to printer port #1";
const std::string kInstallations =
    "\n\nVEXA can be operated from either a floppy or hard drive."
    "\n (1) Floppy installation (on this disk)."
    "\n (2) Hard disk installation (on C:\\VEXA).\n";
const std::string kInstallationQ = "\nSelect (1) or (2) ? ";
const std::string kDemoOpening =
    kBanner + "\nThe CONFIG program will configure the VEXA demo to run on your computer.";
const std::string kDemoDevices =
    "\n[VEXA supports both printers and plotters for graphics output]"
    "\n[although this demo will not demonstrate those features.     ]\n";
const std::string kDemoClosing =
    "\n\n[Trademark Owners: IBM/IBM; Hercules/Hercules Technology Corp.;"
    "\nCompaq/Compaq Computer Corp.]"
    "\n\nNow loading demo version of VEXA...";
const std::string kInputEnded = "CONFIG: input ended before an answer was given\n";
const std::string kCreatingFailed = "\n\acreating driver files";

// The full edition up to the device list, with adapter 1 or 2 taken at the first asking.
const std::string kFullToDevices =
    kFullOpening + kRequirements + kRequirementsQ + kAdapters + kAdapterQ + kDevices;
const std::string kDemoToAdapter =
    kDemoOpening + kRequirements + kRequirementsQ + kAdapters + kAdapterQ;

// The files as DOS text files hold them.
const std::string kHerculesPrinter = "21 DD3EPSNL.SYS\r\n01 IBMHERP3.SYS\r\n:EOA";
const std::string kColourBoth = "21 DD3EPSNL.SYS\r\n11 IBMHP743.SYS\r\n01 IBMBLMP3.SYS\r\n:EOA";
const std::string kColourPlotter = "11 IBMHP743.SYS\r\n01 IBMBLMP3.SYS\r\n:EOA";
const std::string kColourScreen = "01 IBMBLMP3.SYS\r\n:EOA";
const std::string kHerculesScreen = "01 IBMHERP3.SYS\r\n:EOA";
const std::string kHerculesBatch = "ECHO OFF\r\nCLS\r\nBREAK OFF\r\nHGC FULL\r\nVEXA\r\n";
const std::string kColourBatch = "ECHO OFF\r\nCLS\r\nBREAK OFF\r\nVEXA\r\n";

// In files_before, a directory of that name is made; in files_after, one must still be there.
const std::string kDirectory = "<directory>";
const std::optional<std::string> kAbsent = std::nullopt;
const std::string kOldAssign = "an assign.sys of an earlier run";
const std::string kOldBatch = "a runvexa.bat of an earlier run";

// A stand-in for the Hercules mode utility: says it ran and keeps the arguments it was given.
const std::string kHgcStandIn = "#!/bin/sh\necho 'hgc ran'\necho \"$@\" > hgc-arguments\n";

struct Case {
  const char* name;
  const char* program;  // "vexa-config" or "vexa-config-demo"
  std::string input;    // the full edition's first byte is the key of "press any key"
  std::vector<std::pair<std::string, std::string>> files_before;
  std::string out;
  std::vector<std::pair<std::string, std::optional<std::string>>> files_after;
  int status;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

const std::vector<Case>& cases() {
  static const std::vector<Case> table = {
      {"x_asks_again_and_Nope_is_no",
       "vexa-config",
       "\nx Nope\n",
       {},
       kFullOpening + kRequirements + kRequirementsQ + kRequirementsQ + kTooLittle,
       {{"assign.sys", kAbsent}, {"runvexa.bat", kAbsent}},
       1},
      {"yes_then_adapter_not_listed",
       "vexa-config",
       "\nyes\n3\n",
       {{"assign.sys", kOldAssign}, {"runvexa.bat", kOldBatch}},
       kFullOpening + kRequirements + kRequirementsQ + kAdapters + kAdapterQ + kNotListed,
       {{"assign.sys", kOldAssign}, {"runvexa.bat", kOldBatch}},
       1},
      {"hercules_printer_hard_disk",
       "vexa-config",
       "\ny\n1\n2\n2\n",
       {{"assign.sys", kOldAssign}, {"runvexa.bat", kOldBatch}},
       kFullToDevices + kDeviceQ + kPrinterNote + kInstallations + kInstallationQ,
       {{"assign.sys", kHerculesPrinter}, {"runvexa.bat", kHerculesBatch}},
       2},
      {"colour_both_floppy",
       "vexa-config",
       "\nY\n2\n4\n1\n",
       {},
       kFullToDevices + kDeviceQ + kBothNotes + kInstallations + kInstallationQ,
       {{"assign.sys", kColourBoth}, {"runvexa.bat", kColourBatch}},
       0},
      {"answers_typed_ahead_on_one_line",
       "vexa-config",
       "\ny 2 4 1\n",
       {},
       kFullToDevices + kDeviceQ + kBothNotes + kInstallations + kInstallationQ,
       {{"assign.sys", kColourBoth}, {"runvexa.bat", kColourBatch}},
       0},
      {"devices_0_5_and_none_ask_again",
       "vexa-config",
       "\ny\n2\n0\n5\nnone\n1\n1\n",
       {},
       kFullToDevices + kDeviceQ + kDeviceQ + kDeviceQ + kDeviceQ + kInstallations + kInstallationQ,
       {{"assign.sys", kColourScreen}, {"runvexa.bat", kColourBatch}},
       0},
      // 4294967298 and 18446744073709551618 are 2 after wrapping at 32 and 64 bits; "2x" gives 2
      // and leaves x, which is then dropped as a word that is no number.
      {"numbers_too_large_signs_and_trailing_characters",
       "vexa-config",
       "\ny 2x 4294967298 18446744073709551618 -1 - +3 1\n",
       {},
       kFullToDevices + kDeviceQ + kDeviceQ + kDeviceQ + kDeviceQ + kDeviceQ + kDeviceQ +
           kPlotterNote + kInstallations + kInstallationQ,
       {{"assign.sys", kColourPlotter}, {"runvexa.bat", kColourBatch}},
       0},
      {"demo_colour",
       "vexa-config-demo",
       "y\n2\n",
       {{"runvexa.bat", kOldBatch}},
       kDemoToAdapter + kDemoDevices + kDemoClosing,
       {{"assign.sys", kColourScreen}, {"runvexa.bat", kOldBatch}, {"hgc-arguments", kAbsent}},
       0},
      {"demo_hercules_without_hgc",
       "vexa-config-demo",
       "y\n1\n",
       {{"assign.sys", kOldAssign}},
       kDemoToAdapter + "\n\aError in switching Hercules adapter to full graphics mode",
       {{"assign.sys", kAbsent}},
       1},
      {"demo_hercules_runs_hgc_full",
       "vexa-config-demo",
       "y\n1\n",
       {{"hgc.com", kHgcStandIn}},
       kDemoToAdapter + "hgc ran\n" + kDemoDevices + kDemoClosing,
       {{"assign.sys", kHerculesScreen}, {"hgc-arguments", "full\n"}},
       0},
      {"input_ends_before_any_key",
       "vexa-config",
       "",
       {},
       kFullOpening + kRequirements + kRequirementsQ + "\n" + kInputEnded,
       {{"assign.sys", kAbsent}, {"runvexa.bat", kAbsent}},
       1},
      {"input_ends_before_assign_sys_is_written",
       "vexa-config",
       "\ny\n2\n7\n",
       {{"assign.sys", kOldAssign}, {"runvexa.bat", kOldBatch}},
       kFullToDevices + kDeviceQ + kDeviceQ + "\n" + kInputEnded,
       {{"assign.sys", kOldAssign}, {"runvexa.bat", kOldBatch}},
       1},
      {"input_ends_after_assign_sys_is_written",
       "vexa-config",
       "\ny\n2\n2\n",
       {{"runvexa.bat", kOldBatch}},
       kFullToDevices + kDeviceQ + kPrinterNote + kInstallations + kInstallationQ + "\n\a" +
           kInputEnded,
       {{"assign.sys", kAbsent}, {"runvexa.bat", kOldBatch}},
       1},
      {"demo_input_ends_at_adapter_question",
       "vexa-config-demo",
       "y\n",
       {},
       kDemoToAdapter + "\n" + kInputEnded,
       {{"assign.sys", kAbsent}},
       1},
      {"assign_sys_cannot_be_created",
       "vexa-config",
       "\ny\n2\n2\n1\n",
       {{"assign.sys", kDirectory}, {"runvexa.bat", kOldBatch}},
       kFullToDevices + kDeviceQ + kPrinterNote + kCreatingFailed,
       {{"assign.sys", kDirectory}, {"runvexa.bat", kOldBatch}},
       1},
      {"runvexa_bat_cannot_be_created",
       "vexa-config",
       "\ny\n2\n2\n1\n",
       {{"runvexa.bat", kDirectory}},
       kFullToDevices + kDeviceQ + kPrinterNote + kInstallations + kInstallationQ + kCreatingFailed,
       {{"assign.sys", kAbsent}, {"runvexa.bat", kDirectory}},
       1},
      {"demo_assign_sys_cannot_be_created",
       "vexa-config-demo",
       "y\n2\n",
       {{"assign.sys", kDirectory}},
       kDemoToAdapter + kDemoDevices + kCreatingFailed,
       {{"assign.sys", kDirectory}},
       1},
  };
  return table;
}

void make_files(const std::string& dir, const Case& c) {
  for (const auto& [name, content] : c.files_before) {
    std::string path = dir + "/" + name;
    if (content == kDirectory) {
      fs::create_directory(path);  // empty: a remove that took directories would take it
    } else {
      write_file(path, content);
      if (name == "hgc.com") fs::permissions(path, fs::perms::owner_all);
    }
  }
}

void expect_files(const std::string& dir, const Case& c) {
  for (const auto& [name, expected] : c.files_after) {
    std::string path = dir + "/" + name;
    if (!expected) {
      EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << name << " is left";
    } else if (*expected == kDirectory) {
      EXPECT_TRUE(fs::is_directory(path)) << name << " is gone";
    } else {
      EXPECT_TRUE(fs::is_regular_file(path)) << name << " is missing";
      EXPECT_EQ(read_file(path), *expected) << name;
    }
  }
}

class ConfigRun : public testing::TestWithParam<Case> {};

TEST_P(ConfigRun, ShowsTheDialogueWritesTheFilesAndEndsWithItsStatus) {
  const Case& c = GetParam();
  const TempDir temp_dir("config-test");
  const std::string& dir = temp_dir.path();
  make_files(dir, c);
  RunOptions options;
  options.input = c.input;
  options.directory = dir;
  vexa::test::ProgramResult result = run_program(build_path(c.program), options);
  EXPECT_EQ(result.out, c.out);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, c.status);
  expect_files(dir, c);
}

INSTANTIATE_TEST_SUITE_P(Dialogues, ConfigRun, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

TEST(ConfigFiles, AssignSysWithoutOutputDevicesIsTwentyOneBytes) {
  const TempDir temp_dir("config-test");
  const std::string& dir = temp_dir.path();
  RunOptions options;
  options.input = "\ny 2 1 1\n";
  options.directory = dir;
  EXPECT_EQ(run_program(build_path("vexa-config"), options).status, 0);
  EXPECT_EQ(fs::file_size(dir + "/assign.sys"), 21u);
}

struct OptionCase {
  const char* program;
  std::vector<std::string> args;
  const char* out_first_line;  // "" for no output at all
  const char* err_first_line;  // likewise
  int status;
};

// The first line of a text, without its line end; "" when there is none.
std::string first_line(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// --help and --version only describe the program; anything else on the command line is a usage
// error, which says what it was and gives the usage that --help shows. No dialogue, no files.
TEST(ConfigOptions, DescribeTheProgramOrEndWithAUsageError) {
  const OptionCase cases[] = {
      {"vexa-config", {"--help"}, "Usage: vexa-config [OPTION]...", "", 0},
      {"vexa-config", {"--version"}, "vexa-config 1.5", "", 0},
      {"vexa-config", {"extra", "--version"}, "vexa-config 1.5", "", 0},
      {"vexa-config-demo", {"--help"}, "Usage: vexa-config-demo [OPTION]...", "", 0},
      {"vexa-config-demo", {"--version"}, "vexa-config-demo 1.5", "", 0},
      {"vexa-config", {"--bogus"}, "", "vexa-config: unrecognized option '--bogus'", 2},
      {"vexa-config", {"-x"}, "", "vexa-config: invalid option -- 'x'", 2},
      {"vexa-config",
       {"--help=yes"},
       "",
       "vexa-config: option '--help' doesn't allow an argument",
       2},
      {"vexa-config", {"extra"}, "", "vexa-config: unexpected argument 'extra'", 2},
      {"vexa-config-demo", {"--bogus"}, "", "vexa-config-demo: unrecognized option '--bogus'", 2},
  };
  for (const OptionCase& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.args.front());
    const TempDir temp_dir("config-test");
    RunOptions options;
    options.input = "\ny 2 4 1\n";  // a dialogue would have all it needs
    options.directory = temp_dir.path();
    options.args = c.args;
    const ProgramResult result = run_program(build_path(c.program), options);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(first_line(result.out), c.out_first_line);
    EXPECT_EQ(first_line(result.err), c.err_first_line);
    EXPECT_TRUE(fs::is_empty(temp_dir.path()));
    if (c.status == 2) {
      // The usage after the line is what --help shows.
      options.args = {"--help"};
      const std::string usage = run_program(build_path(c.program), options).out;
      EXPECT_EQ(result.err, first_line(result.err) + "\n" + usage);
    } else if (c.args.front() == "--version") {
      EXPECT_EQ(result.out, first_line(result.out) + "\n");
    }
  }
}

// What CONFIG prints must read in an 80-column terminal: every line of every dialogue of the
// table, of --help and of a usage error, the bell taking no column.
TEST(ConfigTexts, EveryLineFitsEightyColumns) {
  std::vector<std::pair<std::string, std::string>> printed;  // what, text
  for (const Case& c : cases()) {
    const TempDir temp_dir("config-test");
    make_files(temp_dir.path(), c);
    RunOptions options;
    options.input = c.input;
    options.directory = temp_dir.path();
    printed.emplace_back(c.name, run_program(build_path(c.program), options).out);
  }
  for (const char* program : {"vexa-config", "vexa-config-demo"}) {
    RunOptions options;
    options.args = {"--help"};
    printed.emplace_back(std::string(program) + " --help",
                         run_program(build_path(program), options).out);
    options.args = {"--bogus"};
    printed.emplace_back(std::string(program) + " usage error",
                         run_program(build_path(program), options).err);
  }
  for (const auto& [what, text] : printed) {
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
      const auto bells = std::count(line.begin(), line.end(), '\a');
      EXPECT_LE(line.size() - static_cast<std::size_t>(bells), 80u) << what << ": " << line;
    }
  }
}

// A disk that fills up while assign.sys is written: the file size limit 0 makes every write to a
// file fail (for root too), and the ignored SIGXFSZ turns that into an error return.
TEST(ConfigFiles, FailedWriteOfAssignSysIsAFailureAndLeavesNoFile) {
  const TempDir temp_dir("config-test");
  const std::string& dir = temp_dir.path();
  RunOptions options;
  options.input = "\ny\n1\n2\n2\n";
  options.directory = dir;
  options.args = {"-c", "trap '' XFSZ; ulimit -f 0; exec \"$0\"", build_path("vexa-config")};
  vexa::test::ProgramResult result = run_program("/bin/sh", options);
  EXPECT_EQ(result.out, kFullToDevices + kDeviceQ + kPrinterNote + kCreatingFailed);
  EXPECT_EQ(result.status, 1);
  EXPECT_FALSE(fs::exists(dir + "/assign.sys"));
  EXPECT_FALSE(fs::exists(dir + "/runvexa.bat"));
}

}  // namespace
