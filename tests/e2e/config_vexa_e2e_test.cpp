// CONFIG and vexa together: vexa started where config wrote its files takes the screen class of
// the adapter answered.

#include <gtest/gtest.h>

#include "e2e/vexa_session.h"

namespace vexa::test {
namespace {

TEST(ConfigThenVexa, TheAdapterAnsweredSetsTheScreenClass) {
  struct Case {
    const char* answers;  // key, yes, adapter, devices, installation
    const char* open_line;
  };
  const Case cases[] = {
      {"\ny 1 4 1\n", "open 1 719"},  // Hercules: 90-column class
      {"\ny 2 1 1\n", "open 1 639"},  // CGA: 80-column class
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    VexaSession session("");
    RunOptions options;
    options.input = c.answers;
    options.directory = session.directory();
    ASSERT_EQ(run_program(build_path("vexa-config"), options).status, 0);
    const SessionResult result = session.run(kPastStartUp + "EXIT\n");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(only(result.trace, {"open"}), (std::vector<std::string>{c.open_line}));
  }
}

}  // namespace
}  // namespace vexa::test
