// The signals a write can raise, met as failures: a file-size limit during SAVE is the SAVE's
// error and the run goes on; a standard output or error that nothing reads ends the run with
// status 141, the keys not taken left in the input for whoever reads it next.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "e2e/vexa_session.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

/// What a run with one output closed came to: its status and the input it left.
struct ClosedRun {
  int status = -1;
  std::string left;
};

/// Runs vexa headless in session with keys on standard input (a regular file, read in blocks)
/// and closed_fd a pipe whose reader is gone before it starts; the other output goes nowhere.
ClosedRun run_with_closed_output(const VexaSession& session, const std::string& keys,
                                 int closed_fd) {
  write_file(session.path("keys"), keys);
  const int input = ::open(session.path("keys").c_str(), O_RDONLY | O_CLOEXEC);
  int pipe_ends[2];
  if (input < 0 || ::pipe(pipe_ends) != 0) return {};
  ::close(pipe_ends[0]);
  const std::string vexa = build_path("vexa");
  const pid_t child = ::fork();
  if (child == 0) {
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (::chdir(session.directory().c_str()) != 0) _exit(127);
    ::dup2(input, 0);
    ::dup2(nowhere, 3 - closed_fd);
    ::dup2(pipe_ends[1], closed_fd);
    ::setenv("GSX_SCREEN", "headless", 1);
    ::setenv("XDG_CONFIG_HOME", session.directory().c_str(), 1);
    ::execl(vexa.c_str(), vexa.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  ::close(pipe_ends[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ClosedRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  const off_t at = ::lseek(input, 0, SEEK_CUR);
  ::close(input);
  run.left = read_file(session.path("keys")).substr(static_cast<std::size_t>(at));
  return run;
}

TEST(ClosedOutput, EndsWithStatus141AndLeavesTheKeysNotTaken) {
  // Standard output is first written when the second title page is passed (a line end);
  // standard error first by the failed statement's message.
  const std::string rest = "A=SINX\nB=COSX\nEXIT\n";
  const struct {
    const char* what;
    int closed_fd;
    std::string left;
  } cases[] = {{"standard output", 1, "\nA=SIN\n" + rest}, {"standard error", 2, rest}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    VexaSession session;
    const ClosedRun run =
        run_with_closed_output(session, kPastStartUp + "A=SIN\n" + rest, c.closed_fd);
    EXPECT_EQ(run.status, 141);
    EXPECT_EQ(run.left, c.left);
  }
}

TEST(FileSizeLimit, SaveFailsAsAWriteKeepsTheOldFilesAndTheRunGoesOn) {
  VexaSession session;
  write_file(session.path("a.dat"), "old a.dat\n");
  // 2048 bytes (dash counts 512-byte blocks): less than one saved file, more than the rest.
  const SessionResult result = session.run_shell("unset GSX_TRACE; ulimit -f 4; \"$VEXA\"",
                                                 kPastStartUp + "A=SINX\nSAVE\nB=COSX\nEXIT\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err,
            "vexa: cannot write a.dat: File too large\n"
            "vexa: line 5: SAVE: ERROR WRITING DATA FILE\n");
  EXPECT_EQ(read_file(session.path("a.dat")), "old a.dat\n");
  EXPECT_EQ(names_in(session.directory()),
            (std::vector<std::string>{"ASSIGN.SYS", "a.dat", "vexa.dat"}));
}

}  // namespace
}  // namespace vexa::test
