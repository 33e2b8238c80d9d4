// Derivative, integral, shifts, mirror, FORCE and SMOOTH against their formulas point by point,
// and the refusals of DERIV and INTEG with COMPLEX on.

#include "signal/calculus.h"

#include <gtest/gtest.h>

#include <cmath>

#include "message_recorder.h"
#include "signal_fixture.h"

namespace vexa::test {
namespace {

/// Distinct values on both parts, so that a moved or dropped point shows.
SignalArray marked() {
  return make_array([](int i) { return 1000.0 + i; }, [](int i) { return -0.5 * i; });
}

class CalculusTest : public SignalTest {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    result() = stale_array();
  }
};

TEST_F(CalculusTest, DerivativeOfALineIsItsSlopeEverywhere) {
  left() = make_array([](int i) { return 0.75 * i - 20.0; }, [](int i) { return 1.0 * i; });
  derivative(left(), result());
  for (int i = 0; i < kPoints; ++i) {
    EXPECT_EQ(result().re[i], 0.75) << i;
    EXPECT_EQ(result().im[i], 0.0) << i;
  }
}

TEST_F(CalculusTest, DerivativeRepeatsTheLastDifference) {
  left() = make_array([](int i) { return 1.0 * i * i; });
  derivative(left(), result());
  EXPECT_EQ(result().re[0], 1.0);
  EXPECT_EQ(result().re[100], 201.0);
  EXPECT_EQ(result().re[254], 509.0);  // 255^2 - 254^2
  EXPECT_EQ(result().re[255], 509.0);
}

TEST_F(CalculusTest, IntegralIsTheRunningSum) {
  left() = make_array([](int) { return 1.5; }, [](int) { return 9.0; });
  integral(left(), result());
  for (int i = 0; i < kPoints; ++i) {
    EXPECT_EQ(result().re[i], 1.5 * (i + 1)) << i;
    EXPECT_EQ(result().im[i], 0.0) << i;
  }
}

TEST_F(CalculusTest, ShiftsAreCircularBy25AndUndoEachOther) {
  left() = marked();
  shift_up(left(), result());
  for (int i = 0; i < kPoints; ++i) {
    const int from = i < 25 ? i + 231 : i - 25;
    EXPECT_EQ(result().re[i], marked().re[from]) << i;
    EXPECT_EQ(result().im[i], marked().im[from]) << i;
  }
  left() = result();
  shift_down(left(), result());
  EXPECT_EQ(result().re, marked().re);
  EXPECT_EQ(result().im, marked().im);

  left() = marked();
  shift_down(left(), result());
  EXPECT_EQ(result().re[0], marked().re[25]);
  EXPECT_EQ(result().re[231], marked().re[0]);
  EXPECT_EQ(result().im[255], marked().im[24]);
}

TEST_F(CalculusTest, MirrorReflectsTheUpperHalfOntoTheLower) {
  left() = marked();
  mirror(left(), result());
  for (int i = 0; i < kPoints; ++i) {
    const int from = i < 128 ? 255 - i : i;
    EXPECT_EQ(result().re[i], marked().re[from]) << i;
    EXPECT_EQ(result().im[i], marked().im[from]) << i;
    EXPECT_EQ(result().re[i], result().re[255 - i]) << i;
  }
  EXPECT_EQ(result().re[0], marked().re[255]);
  EXPECT_EQ(result().re[127], marked().re[128]);
}

TEST_F(CalculusTest, ForceRemovesTheLineThroughPoint0AndPoint256) {
  left() = make_array([](int i) { return 0.3 + 0.5 * i + std::sin(0.1 * i); },
                      [](int i) { return 7.0 - i; });
  const SignalArray x = left();
  force_end_condition(left(), result());
  const double g = (x.re[255] - x.re[0]) / 256.0;
  EXPECT_EQ(result().re[0], 0.0);
  EXPECT_NEAR(result().re[255], (x.re[255] - x.re[0]) / 256.0, 1e-13);
  for (int i = 0; i < kPoints; ++i) {
    // Exactly: the line's value is subtracted first, the first point's after it.
    EXPECT_EQ(result().re[i], (x.re[i] - g * i) - x.re[0]) << i;
    EXPECT_EQ(result().im[i], x.im[i]) << i;
  }
}

TEST_F(CalculusTest, ForceOfEqualEndsOnlySubtractsTheFirstValue) {
  left() = make_array([](int i) { return i == 0 || i == 255 ? 4.0 : 0.25 * i; });
  force_end_condition(left(), result());
  for (int i = 1; i < 255; ++i) EXPECT_EQ(result().re[i], 0.25 * i - 4.0) << i;
  EXPECT_EQ(result().re[255], 0.0);
}

TEST_F(CalculusTest, SmoothWeightsOneTwoOneAndThreeOneAtTheEnds) {
  left() = make_array([](int i) { return i % 2 == 0 ? 4.0 : 0.0; },
                      [](int i) { return i % 3 == 0 ? 8.0 : 0.0; });
  const SignalArray x = left();
  smooth(left(), result());
  for (int i = 1; i < 255; ++i) {
    EXPECT_EQ(result().re[i], (x.re[i - 1] + 2 * x.re[i] + x.re[i + 1]) / 4) << i;
    EXPECT_EQ(result().im[i], (x.im[i - 1] + 2 * x.im[i] + x.im[i + 1]) / 4) << i;
  }
  EXPECT_EQ(result().re[0], 3.0);    // 0.75 * 4 + 0.25 * 0
  EXPECT_EQ(result().im[0], 6.0);    // 0.75 * 8 + 0.25 * 0
  EXPECT_EQ(result().re[255], 1.0);  // 0.75 * 0 + 0.25 * 4
  EXPECT_EQ(result().im[255], 6.0);  // 255 = 3 * 85: 0.75 * 8 + 0.25 * 0
}

TEST_F(CalculusTest, SmoothAddsTheLeftNeighbourFirst) {
  // 1 + 2 * 0.5 is 2, and 2 + 2^53 is exact; 1 + 2^53 alone would round to 2^53.
  left() = SignalArray{};
  left().re[9] = 1.0;
  left().re[10] = 0.5;
  left().re[11] = 0x1p53;
  left().im = left().re;
  smooth(left(), result());
  EXPECT_EQ(result().re[10], (0x1p53 + 2.0) / 4.0);
  EXPECT_EQ(result().im[10], (0x1p53 + 2.0) / 4.0);
}

TEST_F(CalculusTest, SmoothOfAConstantIsTheConstant) {
  left() = make_array([](int) { return -2.5; }, [](int) { return 0.125; });
  smooth(left(), result());
  for (int i = 0; i < kPoints; ++i) {
    EXPECT_EQ(result().re[i], -2.5) << i;
    EXPECT_EQ(result().im[i], 0.125) << i;
  }
}

TEST_F(CalculusTest, DerivativeAndIntegralRefuseWithComplexOnTheOthersRun) {
  const struct {
    UnaryHandler handler;
    const char* message;
  } cases[] = {
      {derivative, "DERIV NOT COMPLEX"},
      {integral, "INTEG NOT COMPLEX"},
      {shift_up, "(no abort)"},
      {shift_down, "(no abort)"},
      {mirror, "(no abort)"},
      {force_end_condition, "(no abort)"},
      {smooth, "(no abort)"},
  };
  for (const auto& c : cases) {
    workspace.complex_flag = 1;
    left() = marked();
    result() = stale_array();
    EXPECT_EQ(abort_message([&] { c.handler(left(), result()); }), c.message);
  }
}

TEST_F(CalculusTest, ProgressTexts) {
  auto& x = left();
  auto& y = result();
  expect_shown({
      {"DERIV", 0, [&] { derivative(x, y); }, {"derivative", " "}},
      {"DERIV complex", 1, [&] { derivative(x, y); }, {"derivative"}},
      {"INTEG", 0, [&] { integral(x, y); }, {"integral", " "}},
      {"INTEG complex", 1, [&] { integral(x, y); }, {"integral"}},
      {"SHIFT", 1, [&] { shift_up(x, y); }, {"shift by 10%", " "}},
      {"MSHIFT", 0, [&] { shift_down(x, y); }, {"shift by -10%", " "}},
      {"MIRROR", 0, [&] { mirror(x, y); }, {"mirror", " "}},
      {"FORCE", 0, [&] { force_end_condition(x, y); }, {"forcing end condition", " "}},
      {"SMOOTH", 1, [&] { smooth(x, y); }, {"3 point smooth", " "}},
  });
}

}  // namespace
}  // namespace vexa::test
