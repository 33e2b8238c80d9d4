#include <gtest/gtest.h>

#include "interp_fixture.h"

namespace vexa::test {
namespace {

using CommandsTest = InterpTest;

TEST_F(CommandsTest, ModeCommandsSetTheirFlag) {
  struct Case {
    const char* line;
    std::int16_t Workspace::*flag;
    std::int16_t value;
  };
  const Case cases[] = {
      {"COMPLEX ON", &Workspace::complex_flag, 1},    {"COMPLEX OFF", &Workspace::complex_flag, 0},
      {"FAST ON", &Workspace::fast_conv_flag, 1},     {"FAST OFF", &Workspace::fast_conv_flag, 0},
      {"SUPPRESS OFF", &Workspace::suppress_flag, 0}, {"SUPPRESS ON", &Workspace::suppress_flag, 1},
      {"COMPLEX ON A", &Workspace::complex_flag, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    workspace.*c.flag = static_cast<std::int16_t>(1 - c.value);
    const Outcome outcome = run(c.line);
    EXPECT_TRUE(outcome.aborted);  // a command ends the statement quietly
    EXPECT_EQ(outcome.message, "");
    EXPECT_FALSE(outcome.beep);
    EXPECT_EQ(workspace.*c.flag, c.value);
  }
}

TEST_F(CommandsTest, ModeCommandsRefuseAnyOtherWord) {
  const std::pair<const char*, const char*> cases[] = {
      {"COMPLEX", "COMPLEX [ON/OFF] ONLY"},
      {"FAST CONV ON", "FAST CONV [ON/OFF] ONLY"},
      {"SUPPRESS A", "SUPPRESS [ON/OFF] ONLY"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    const Outcome outcome = run(line);
    EXPECT_EQ(outcome.message, message);
    EXPECT_TRUE(outcome.beep);
  }
  EXPECT_EQ(workspace.fast_conv_flag, 0);
  EXPECT_EQ(workspace.suppress_flag, 1);
}

TEST_F(CommandsTest, WordsThatDoNothingEndTheStatementQuietly) {
  for (const char* line : {"DEBUG", "ON", "OFF", "A=B ON"}) {
    SCOPED_TRACE(line);
    workspace.a.re.fill(1.0);
    const Outcome outcome = run(line);
    EXPECT_TRUE(outcome.aborted);
    EXPECT_EQ(outcome.message, "");
    EXPECT_FALSE(outcome.beep);
    EXPECT_EQ(workspace.a.re[0], 1.0);  // an assignment before a command is never carried out
  }
}

TEST_F(CommandsTest, OperationsBeforeACommandAreCheckedFirst) {
  EXPECT_EQ(run("A=B/0+1 DEBUG").message, "DIVIDE BY ZERO");
  EXPECT_EQ(run("A=) DEBUG").message, "ILLEGAL SYNTAX");
}

TEST(MathErrorHook, TypesOutsideOneToSixAreReturnedUnchanged) {
  for (std::int16_t type : {0, 7, -1, 100}) {
    EXPECT_EQ(math_error_hook(MathErrorRecord{type, "sqrt", -1.0, 0.0, 0.0}), type);
  }
  EXPECT_THROW(math_error_hook(MathErrorRecord{6, "sin", 1e9, 0.0, 0.0}), StatementAbort);
}

TEST_F(CommandsTest, ExitAndQuitEndTheProgramWithStatusZero) {
  for (const char* line : {"EXIT", "QUIT", "QUIT A"}) {
    SCOPED_TRACE(line);
    try {
      run(line);
      ADD_FAILURE() << "the program did not end";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 0);
    }
  }
}

}  // namespace
}  // namespace vexa::test
