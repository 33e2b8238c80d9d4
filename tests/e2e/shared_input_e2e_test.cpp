// Standard input shared with a shell script: a file of keys redirected to vexa and to the
// commands after it. However vexa ends, the next command reads from the first byte vexa did not
// take as a key, wherever the blocks vexa read stopped.

#include <gtest/gtest.h>

#include <string>

#include "e2e/vexa_session.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

TEST(SharedInput, TheNextCommandReadsWhatVexaLeft) {
  // More statements than one block of input holds, so that the end lies in a later block.
  std::string long_script;
  for (int i = 0; i < 700; ++i) long_script += "A=SINX\n";
  const struct {
    const char* ending;
    std::string keys;
    std::string rest;
    std::string options;
  } cases[] = {
      {"EXIT", kPastStartUp + "A=SINX\nEXIT\n", "echo after\n", ""},
      // The Enter of a carriage return is taken at once; its line feed is left.
      {"QUIT, Enter as CR LF", kPastStartUp + "QUIT\r", "\nls\n", ""},
      {"EXIT after many blocks", kPastStartUp + long_script + "EXIT\n", "next\n", ""},
      {"Ctrl-C in a line", kPastStartUp + "A=SI\x03", "B\n", ""},
      {"a failed statement under --strict", kPastStartUp + "A=FOO\n", "rest\n", " --strict"},
      {"end of input", kPastStartUp + "A=SINX\n", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ending);
    VexaSession session;
    write_file(session.path("keys"), c.keys + c.rest);
    const SessionResult result =
        session.run_shell("{ \"$VEXA\"" + c.options + " >/dev/null 2>&1; cat; } < keys", "");
    EXPECT_EQ(result.out, c.rest);
    EXPECT_EQ(result.status, 0);
  }
}

}  // namespace
}  // namespace vexa::test
