// The ending signals from outside while headless vexa waits for a key inside a command (HELP's
// page, FILE's name): it ends by the signal (status 128 + N) and leaves nothing behind.

#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>
#include <vector>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

TEST(EndingSignals, DuringTheKeyReadOfHelpAndFileEndTheProgramByTheSignal) {
  const struct {
    const char* command;
    const char* waiting;  // the trace shows this once the command waits for a key
    int count;            // so many times
  } commands[] = {
      {"HELP", "text 100,3050 \"Press any key", 2},  // the summary's, then the first page's
      {"FILE", "Enter file name below", 1},
  };
  for (const auto& command : commands) {
    for (int signal_number : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) {
      SCOPED_TRACE(std::string(command.command) + " " + std::to_string(signal_number));
      VexaSession session;
      // The keys come through a FIFO held open, so that vexa waits inside the command; the
      // signal is sent once the trace shows it waiting there. A background command of a shell
      // starts with SIGINT and SIGQUIT ignored, which vexa keeps: env puts them back.
      const std::string script =
          "ulimit -c 0; mkfifo keys; env --default-signal=INT,QUIT \"$VEXA\" < keys & pid=$!; "
          "exec 3> keys; printf '\\n\\n\\n" +
          std::string(command.command) +
          "\\n' >&3; "
          "until [ -f trace.txt ] && [ \"$(grep -c '" +
          command.waiting + "' trace.txt)\" -ge " + std::to_string(command.count) +
          " ]; do sleep 0.02; done; "
          "kill -" +
          std::to_string(signal_number) +
          " $pid; wait $pid; status=$?; "
          "exec 3>&-; rm keys; exit $status";
      const SessionResult result = session.run_shell(script, "");
      EXPECT_EQ(result.status, 128 + signal_number);
      EXPECT_EQ(names_in(session.directory()),
                (std::vector<std::string>{"ASSIGN.SYS", "trace.txt", "vexa.dat"}));
    }
  }
}

}  // namespace
}  // namespace vexa::test
