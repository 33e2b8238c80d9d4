// Every operation on infinities, NaN, subnormals, signed zeros and the extremes of the doubles,
// in both modes and with FAST CONV on and off: it either ends normally having written all of its
// result, or ends the statement with a message. Under the sanitizers this also shows that no
// value leads to undefined behaviour.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "interp/operator_table.h"
#include "signal_fixture.h"

namespace vexa::test {
namespace {

using Limits = std::numeric_limits<double>;

const double kSpecials[] = {Limits::infinity(),
                            -Limits::infinity(),
                            Limits::quiet_NaN(),
                            Limits::denorm_min(),
                            -Limits::denorm_min(),
                            -0.0,
                            0.0,
                            Limits::max(),
                            -Limits::max(),
                            Limits::min(),
                            1.0,
                            -1.0};
constexpr int kSpecialCount = sizeof kSpecials / sizeof kSpecials[0];

/// Every special value at some point of each part, the imaginary parts in another order.
SignalArray mixed() {
  return make_array([](int i) { return kSpecials[i % kSpecialCount]; },
                    [](int i) { return kSpecials[(i * 5 + 3) % kSpecialCount]; });
}

/// The mixed array, and for each special value an array that is that value everywhere.
std::vector<SignalArray> special_operands() {
  std::vector<SignalArray> operands = {mixed()};
  for (const double v : kSpecials) {
    operands.push_back(make_array([=](int) { return v; }, [=](int) { return v; }));
  }
  return operands;
}

class SpecialValues : public SignalTest {
 protected:
  /// Runs call in every mode on operands set by load; a normal end must leave no stale value.
  void expect_defined(const char* name, const std::function<void()>& load,
                      const std::function<void()>& call) {
    for (const std::int16_t complex_mode : {0, 1}) {
      for (const std::int16_t fast : {0, 1}) {
        workspace.complex_flag = complex_mode;
        workspace.fast_conv_flag = fast;
        load();
        result() = stale_array();
        const std::string outcome = abort_message(call);
        ASSERT_NE(outcome, "(no message)") << name;
        if (outcome != "(no abort)") continue;
        const SignalArray stale = stale_array();
        for (int i = 0; i < kPoints; ++i) {
          if (result().re[i] == stale.re[i] || result().im[i] == stale.im[i]) {
            FAIL() << name << ": point " << i << " not written";
          }
        }
      }
    }
  }
};

// The operations are those of the language's operator table, so a new one is tried here too.

TEST_F(SpecialValues, BinaryOperationsEndNormallyOrWithAMessage) {
  const std::vector<SignalArray> operands = special_operands();
  for (const Operator& row : kOperators) {
    if (row.binary == nullptr) continue;
    const std::string name(row.text);
    for (const SignalArray& operand : operands) {
      expect_defined(
          name.c_str(),
          [&] {
            left() = operand;
            right() = operands[0];
          },
          [&] { row.binary(left(), right(), result()); });
      expect_defined(
          name.c_str(),
          [&] {
            left() = operands[0];
            right() = operand;
          },
          [&] { row.binary(left(), right(), result()); });
    }
  }
}

TEST_F(SpecialValues, UnaryOperationsEndNormallyOrWithAMessage) {
  const std::vector<SignalArray> operands = special_operands();
  for (const Operator& row : kOperators) {
    if (row.unary == nullptr) continue;
    const std::string name(row.text);
    for (const SignalArray& operand : operands) {
      expect_defined(
          name.c_str(), [&] { left() = operand; }, [&] { row.unary(left(), result()); });
    }
  }
}

TEST_F(SpecialValues, PowerEndsNormallyOrWithAMessage) {
  std::vector<double> exponents(std::begin(kSpecials), std::end(kSpecials));
  for (const double p : {0.5, -0.5, 2.0, 3.0, -3.0, 1e300, -1e300, 2147483649.0}) {
    exponents.push_back(p);
  }
  const std::vector<SignalArray> operands = special_operands();
  for (const double p : exponents) {
    for (const SignalArray& operand : operands) {
      expect_defined(
          "**", [&] { left() = operand; }, [&] { power(p, left(), result()); });
    }
  }
}

}  // namespace
}  // namespace vexa::test
