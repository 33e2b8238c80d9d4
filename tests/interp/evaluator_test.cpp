#include <gtest/gtest.h>

#include <cmath>

#include "interp/checker.h"
#include "interp/operator_table.h"
#include "interp_fixture.h"

namespace vexa::test {
namespace {

using EvaluatorTest = InterpTest;

double ramp(int i) {
  return i - 100.0;
}
double wave(int i) {
  return std::sin(i * 0.1) + 2.0;
}
double zero(int) {
  return 0.0;
}

TEST_F(EvaluatorTest, WorkedExampleRewritesTheListStepByStep) {
  std::snprintf(workspace.statement_buffer, 100, "C=A+B*SINX");
  tokenize_line(workspace.statement_buffer, workspace.token_list);
  const std::vector<std::vector<int>> after_steps = {
      {4, 158, 9, 154, 5, 208, 4, 0},
      {4, 158, 9, 210, 4, 0},
      {4, 158, 4, 0},
  };
  const int starts[] = {6, 4, 2};
  for (int step = 0; step < 3; ++step) {
    ASSERT_EQ(check_statement(workspace.token_list), CheckResult::step);
    EXPECT_EQ(workspace.start_pos, starts[step]);
    evaluate_step(workspace.token_list);
    EXPECT_EQ(tokens(), after_steps[step]);
  }
  EXPECT_EQ(check_statement(workspace.token_list), CheckResult::complete);
  EXPECT_EQ(workspace.plot_target[0], 'c');
}

TEST_F(EvaluatorTest, TemporariesAreTakenInOrderAndFreedWhenConsumed) {
  fill(workspace.b, ramp, zero);
  fill(workspace.c, wave, zero);
  ASSERT_FALSE(run("A=(B+C)*(B-C)").aborted);
  for (int i = 0; i < kPoints; ++i) {
    const double expected = (ramp(i) + wave(i)) * (ramp(i) - wave(i));
    EXPECT_EQ(workspace.a.re[i], expected) << i;
    EXPECT_EQ(workspace.array_stack.temp[0].re[i], ramp(i) + wave(i));
    EXPECT_EQ(workspace.array_stack.temp[1].re[i], ramp(i) - wave(i));
    EXPECT_EQ(workspace.array_stack.temp[2].re[i], expected);
  }
  for (int k = 0; k < kSlots; ++k) EXPECT_EQ(workspace.array_stack.in_use[k], 0) << k;
  EXPECT_EQ(workspace.b.re[7], ramp(7));
}

TEST_F(EvaluatorTest, AFreedTemporaryIsTakenAgain) {
  fill(workspace.b, ramp, zero);
  fill(workspace.c, wave, zero);
  // B+C goes to temporary 0, that plus B to 1 (freeing 0), and the last sum to 0 again.
  ASSERT_FALSE(run("A=B+C+B+C").aborted);
  for (int i = 0; i < kPoints; ++i) {
    const double three = ramp(i) + wave(i) + ramp(i);
    EXPECT_EQ(workspace.array_stack.temp[1].re[i], three) << i;
    EXPECT_EQ(workspace.array_stack.temp[0].re[i], three + wave(i)) << i;
    EXPECT_EQ(workspace.a.re[i], three + wave(i)) << i;
  }
}

TEST_F(EvaluatorTest, LoneOperandsAndTargets) {
  fill(workspace.b, ramp, wave);
  struct Case {
    const char* line;
    char target0, target1;
  };
  const Case cases[] = {{"B", 'b', 0},     {"C", 'c', 0},    {"IA", 'i', 'a'},
                        {"IB", 'i', 'b'},  {"IC", 'i', 'c'}, {"(A)", 'a', 0},
                        {"((B))", 'b', 0}, {"IB=B", 'b', 0}, {"A+B", 'a', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    workspace.plot_target[0] = workspace.plot_target[1] = 0;
    ASSERT_FALSE(run(c.line).aborted);
    EXPECT_EQ(workspace.plot_target[0], c.target0);
    if (c.target1 != 0) {
      EXPECT_EQ(workspace.plot_target[1], c.target1);
    }
  }
}

TEST_F(EvaluatorTest, ALoneLiteralOrWaveformFillsA) {
  ASSERT_FALSE(run("3").aborted);
  for (int i = 0; i < kPoints; ++i) {
    EXPECT_EQ(workspace.a.re[i], 3.0);
    EXPECT_EQ(workspace.a.im[i], 0.0);
  }
  fill(workspace.b, ramp, wave);
  ASSERT_FALSE(run("IA=B").aborted);
  EXPECT_EQ(workspace.a.im[5], wave(5));  // the whole complex value is stored
  ASSERT_FALSE(run("DEL0").aborted);
  EXPECT_EQ(workspace.a.re[128], 1.0);
  EXPECT_EQ(workspace.a.re[127], 0.0);
  EXPECT_EQ(workspace.a.im[5], 0.0);
}

TEST_F(EvaluatorTest, PrecedenceOfTheLanguage) {
  fill(workspace.a, ramp, zero);
  fill(workspace.b, wave, zero);
  workspace.c.re.fill(3.0);
  const std::pair<const char*, double (*)(int)> cases[] = {
      {"C=A-B-C", [](int i) { return ramp(i) - wave(i) - 3.0; }},
      {"C=A/B/3", [](int i) { return ramp(i) / wave(i) / 3.0; }},
      {"C=A+B*3", [](int i) { return ramp(i) + wave(i) * 3.0; }},
      {"C=A-B+3", [](int i) { return ramp(i) - wave(i) + 3.0; }},
      {"C=A**2*B", [](int i) { return ramp(i) * ramp(i) * wave(i); }},
      // Nested parentheses group as one pair does, whatever follows them.
      {"C=((A))", [](int i) { return ramp(i); }},
      {"C=A*((B))+3", [](int i) { return ramp(i) * wave(i) + 3.0; }},
      {"C=A-((B))-3", [](int i) { return ramp(i) - wave(i) - 3.0; }},
      {"C=(((A+B)))*3", [](int i) { return (ramp(i) + wave(i)) * 3.0; }},
  };
  for (const auto& [line, expected] : cases) {
    SCOPED_TRACE(line);
    workspace.c.re.fill(3.0);
    ASSERT_FALSE(run(line).aborted);
    for (int i = 0; i < kPoints; ++i) ASSERT_EQ(workspace.c.re[i], expected(i)) << i;
  }
}

TEST_F(EvaluatorTest, ErrorsOfTheCheckerAndEvaluator) {
  const std::pair<const char*, const char*> cases[] = {
      {"A)", "ILLEGAL SYNTAX"},
      {"A=B)", "ILLEGAL SYNTAX"},
      {"A=()", "ILLEGAL SYNTAX"},
      {"A=(B", "ILLEGAL SYNTAX"},
      {"A=FT(B+C", "ILLEGAL SYNTAX"},
      {"A B", "ILLEGAL SYNTAX"},
      {"2A", "ILLEGAL SYNTAX"},
      {"A(B)", "ILLEGAL SYNTAX"},
      {"(A)(B)", "ILLEGAL SYNTAX"},
      {"A+B=C", "ILLEGAL SYNTAX"},
      {"A=B=C", "ILLEGAL SYNTAX"},
      {"FT A=B", "ILLEGAL SYNTAX"},
      {"(A B)", "ILLEGAL SYNTAX"},
      {"A**B", "NON-SCALAR POWER"},
      {"A**(1+1)", "NON-SCALAR POWER"},
      {"A**2**3", "NON-SCALAR POWER"},
      {"SINX=A", "ASSIGNMENT NOT ALLOWED"},
      {"3=A", "ASSIGNMENT NOT ALLOWED"},
      {"A=IA+B", "FUNCTION NOT FOUND"},
      {"A=-B", "FUNCTION NOT FOUND"},
      {"-A", "FUNCTION NOT FOUND"},
      {"A+", "FUNCTION NOT FOUND"},
      {"A=", "FUNCTION NOT FOUND"},
      {"FT", "FUNCTION NOT FOUND"},
  };
  for (const auto& [line, message] : cases) {
    SCOPED_TRACE(line);
    const Outcome outcome = run(line);
    EXPECT_TRUE(outcome.aborted);
    EXPECT_EQ(outcome.message, message);
    EXPECT_TRUE(outcome.beep);
  }
}

TEST_F(EvaluatorTest, AnOperatorCodeWithoutARowEndsTheStatement) {
  // A = <c> B, c the first code among the prefix functions that no row has: the checker ranks
  // it with no operator. The scans are bounded here, so a return of the old fault (the same
  // step handed back for ever) fails instead of hanging.
  TokenCode unused = code::kFirstPrefix;
  while (find_operator(unused) != nullptr) ++unused;
  ASSERT_LE(unused, code::kLastOperator);
  workspace.token_list = {4, 154, 9, unused, 156, 4, 0};
  auto run_bounded = [] {
    for (int scan = 0; scan < 10; ++scan) {
      if (check_statement(workspace.token_list) != CheckResult::step) return;
      evaluate_step(workspace.token_list);
    }
  };
  try {
    run_bounded();
    ADD_FAILURE() << "the statement did not end";
  } catch (const StatementAbort& abort) {
    EXPECT_STREQ(abort.message, "ILLEGAL SYNTAX");
    EXPECT_TRUE(abort.beep);
  }
  EXPECT_EQ(workspace.a.re[0], 0.0);
}

TEST_F(EvaluatorTest, StepsBeforeAnErrorStay) {
  fill(workspace.b, ramp, zero);
  EXPECT_EQ(run("A=B C").message, "ILLEGAL SYNTAX");
  EXPECT_EQ(workspace.a.re[3], ramp(3));
  workspace.a.re.fill(9.0);
  EXPECT_EQ(run("SINX=A+B").message, "ASSIGNMENT NOT ALLOWED");
  EXPECT_EQ(workspace.a.re[3], 9.0);
}

TEST_F(EvaluatorTest, PowerTakesALiteralExponent) {
  fill(workspace.b, ramp, zero);
  for (const char* line : {"A=B**2", "A=B**(2)", "A=B**2.0"}) {
    SCOPED_TRACE(line);
    ASSERT_FALSE(run(line).aborted);
    EXPECT_EQ(workspace.a.re[90], 100.0);
  }
}

// n nested results wait for the innermost product, which needs one temporary more.
std::string nested_transforms(int n) {
  std::string expression = "FT B";
  for (int k = 1; k < n; ++k) expression = "FT B*(" + expression + ")";
  return "A=" + expression;
}

TEST_F(EvaluatorTest, TheEleventhTemporaryIsTooComplex) {
  EXPECT_FALSE(run(nested_transforms(9)).aborted);
  EXPECT_EQ(run(nested_transforms(10)).message, "EXPRESSION TOO COMPLEX");
}

TEST_F(EvaluatorTest, AmpSwitchesComplexOnBeforeItRuns) {
  workspace.complex_flag = 0;
  ASSERT_FALSE(run("C=AMP A").aborted);
  EXPECT_EQ(workspace.complex_flag, 1);
  EXPECT_EQ(run("C=ABS A").message, "ABS NOT COMPLEX");
}

TEST_F(EvaluatorTest, TemporaryMappingGuardsItsRange) {
  EXPECT_EQ(temp_code_of(0), 208);
  EXPECT_EQ(temp_code_of(9), 226);
  EXPECT_EQ(temp_index_of(214), 3);
  EXPECT_EQ(workspace.stack_index, 3);
  for (int k : {-1, 10}) {
    EXPECT_THROW(temp_code_of(k), FatalError);
  }
  for (TokenCode c : {207, 209, 228, 154}) {
    EXPECT_THROW(temp_index_of(c), FatalError);
  }
}

TEST_F(EvaluatorTest, ReplaceTokensMovesTheTailAndTheMarks) {
  workspace.token_list = {4, 208, 5, 210, 4, 0};
  workspace.array_stack.in_use[0] = workspace.array_stack.in_use[1] = 5;
  workspace.array_stack.in_use[2] = 5;
  workspace.token_pos = 4;
  replace_tokens(workspace.token_list, 1, 3, 212);
  EXPECT_EQ(tokens(), (std::vector<int>{4, 212, 4, 0}));
  EXPECT_EQ(workspace.array_stack.in_use[0], 0);
  EXPECT_EQ(workspace.array_stack.in_use[1], 0);
  EXPECT_EQ(workspace.array_stack.in_use[2], 5);
  EXPECT_EQ(workspace.token_pos, 2);
}

}  // namespace
}  // namespace vexa::test
