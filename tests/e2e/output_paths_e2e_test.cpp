// An output never replaces an input: a trace or snapshot aimed at the --run file, standard
// input, the ASSIGN.SYS or vexa.dat in use (by name or through a link), or at a name that would
// hide ASSIGN.SYS or vexa.dat in the working directory, ends the run at once with status 2 and
// one line naming the option or variable and the file; every input is left as it was.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "e2e/vexa_session.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

namespace fs = std::filesystem;

const std::string kKeys = kPastStartUp + "A=SINX\nEXIT\n";

/// A session whose vexa.dat is a copy of its own, so that no fault can reach the build's.
struct InputsSession {
  VexaSession session;
  std::string program_data;
  InputsSession() {
    program_data = read_file(build_path("vexa.dat"));
    fs::remove(session.path("vexa.dat"));
    write_file(session.path("vexa.dat"), program_data);
    write_file(session.path("k.keys"), kKeys);
    fs::create_symlink("ASSIGN.SYS", session.path("settings.lnk"));
    fs::create_symlink("vexa.dat", session.path("data.lnk"));
  }
  /// Whether every input holds what it held before the run.
  void expect_inputs_whole() const {
    EXPECT_EQ(read_file(session.path("k.keys")), kKeys);
    EXPECT_EQ(read_file(session.path("ASSIGN.SYS")), kHerculesAssign);
    EXPECT_TRUE(read_file(session.path("vexa.dat")) == program_data);
    EXPECT_FALSE(fs::exists(session.path("assign.sys")) &&
                 !fs::equivalent(session.path("assign.sys"), session.path("ASSIGN.SYS")));
  }
};

TEST(OutputPaths, AnOutputAimedAtAnInputIsRefusedWithStatusTwo) {
  const struct {
    const char* command;
    const char* err;
  } cases[] = {
      {"\"$VEXA\" --run=k.keys --trace=k.keys",
       "vexa: --trace: cannot write k.keys: it is the --run file\n"},
      {"\"$VEXA\" --run=k.keys --snapshot=./k.keys",
       "vexa: --snapshot: cannot write ./k.keys: it is the --run file\n"},
      {"GSX_TRACE=k.keys \"$VEXA\" < k.keys",
       "vexa: GSX_TRACE: cannot write k.keys: it is standard input\n"},
      {"GSX_SNAPSHOT=k.keys \"$VEXA\" < k.keys",
       "vexa: GSX_SNAPSHOT: cannot write k.keys: it is standard input\n"},
      {"\"$VEXA\" --run=k.keys --trace=ASSIGN.SYS",
       "vexa: --trace: cannot write ASSIGN.SYS: it would hide ASSIGN.SYS\n"},
      {"\"$VEXA\" --run=k.keys --trace=assign.sys",
       "vexa: --trace: cannot write assign.sys: it would hide ASSIGN.SYS\n"},
      {"\"$VEXA\" --run=k.keys --trace=\"$PWD/Assign.Sys\"",
       "vexa: --trace: cannot write $PWD/Assign.Sys: it would hide ASSIGN.SYS\n"},
      {"\"$VEXA\" --run=k.keys --trace=settings.lnk",
       "vexa: --trace: cannot write settings.lnk: it is the ASSIGN.SYS in use\n"},
      {"\"$VEXA\" --run=k.keys --snapshot=vexa.dat",
       "vexa: --snapshot: cannot write vexa.dat: it would hide vexa.dat\n"},
      {"GSX_TRACE=data.lnk \"$VEXA\" --run=k.keys",
       "vexa: GSX_TRACE: cannot write data.lnk: it is the vexa.dat in use\n"},
      {"\"$VEXA\" --run=k.keys --snapshot=/dev/null",
       "vexa: --snapshot: cannot write /dev/null: it is not a regular file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    InputsSession inputs;
    const SessionResult result = inputs.session.run_shell(c.command, "");
    std::string err = c.err;
    if (const std::size_t at = err.find("$PWD"); at != std::string::npos) {
      err.replace(at, 4, inputs.session.directory());
    }
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, err);
    EXPECT_EQ(result.out, "");
    inputs.expect_inputs_whole();
  }
}

TEST(OutputPaths, ACharacterDeviceTakesTheTraceButNoSnapshot) {
  InputsSession inputs;
  const SessionResult traced =
      inputs.session.run_shell("\"$VEXA\" --run=k.keys --trace=/dev/null", "");
  EXPECT_EQ(traced.status, 0);
  EXPECT_EQ(traced.err, "");
  if (::mknod(inputs.session.path("screen.png").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "mknod needs root: " << std::strerror(errno);
  }
  const SessionResult snapshot =
      inputs.session.run_shell("\"$VEXA\" --run=k.keys --snapshot=screen.png", "");
  EXPECT_EQ(snapshot.status, 2);
  EXPECT_EQ(snapshot.err, "vexa: --snapshot: cannot write screen.png: it is not a regular file\n");
  struct stat info {};
  ASSERT_EQ(::lstat(inputs.session.path("screen.png").c_str(), &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode));
  EXPECT_EQ(info.st_rdev, makedev(1, 7));
  inputs.expect_inputs_whole();
}

}  // namespace
}  // namespace vexa::test
