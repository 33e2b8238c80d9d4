// Operations on neighbouring points, with a point spacing of 1 and no scaling, and the moves of
// points within an array.

#include "signal/calculus.h"

#include "display/message_line.h"
#include "interp/errors.h"

namespace vexa {
namespace {

constexpr int kLast = kPoints - 1;
constexpr int kHalf = kPoints / 2;
// 25 points, about a tenth of the array.
constexpr int kShift = 25;

/// result[i] = operand[(i + offset) mod 256], both parts.
void rotate(const SignalArray& operand, SignalArray& result, int offset) {
  for (int i = 0; i < kPoints; ++i) {
    const int from = (i + offset) % kPoints;
    result.re[i] = operand.re[from];
    result.im[i] = operand.im[from];
  }
}

/// Shows the text and refuses while COMPLEX is on.
void start_real_only(const char* text, const char* refusal) {
  show_message(text);
  if (workspace.complex_flag != 0) fail_statement(refusal);
}

}  // namespace

int derivative(SignalArray& operand, SignalArray& result) {
  start_real_only("derivative", "DERIV NOT COMPLEX");
  for (int i = 0; i < kLast; ++i) result.re[i] = operand.re[i + 1] - operand.re[i];
  result.re[kLast] = result.re[kLast - 1];
  result.im.fill(0.0);
  show_message(" ");
  return 0;
}

int integral(SignalArray& operand, SignalArray& result) {
  start_real_only("integral", "INTEG NOT COMPLEX");
  double s = 0.0;
  for (int i = 0; i < kPoints; ++i) {
    s = operand.re[i] + s;
    result.re[i] = s;
    result.im[i] = 0.0;
  }
  show_message(" ");
  return 0;
}

int shift_up(SignalArray& operand, SignalArray& result) {
  show_message("shift by 10%");
  rotate(operand, result, kPoints - kShift);
  show_message(" ");
  return 0;
}

int shift_down(SignalArray& operand, SignalArray& result) {
  show_message("shift by -10%");
  rotate(operand, result, kShift);
  show_message(" ");
  return 0;
}

int mirror(SignalArray& operand, SignalArray& result) {
  show_message("mirror");
  for (int i = 0; i < kPoints; ++i) {
    const int from = i < kHalf ? kLast - i : i;
    result.re[i] = operand.re[from];
    result.im[i] = operand.im[from];
  }
  show_message(" ");
  return 0;
}

int force_end_condition(SignalArray& operand, SignalArray& result) {
  show_message("forcing end condition");
  // The line runs from the first point to where a 257th point would be, hence 256 and not 255.
  const double first = operand.re[0];
  const double g = (operand.re[kLast] - first) / 256.0;
  for (int i = 0; i < kPoints; ++i) {
    result.re[i] = (operand.re[i] - g * i) - first;
    result.im[i] = operand.im[i];
  }
  show_message(" ");
  return 0;
}

int smooth(SignalArray& operand, SignalArray& result) {
  show_message("3 point smooth");
  const auto& xr = operand.re;
  const auto& xi = operand.im;
  for (int i = 1; i < kLast; ++i) {
    result.re[i] = ((xr[i - 1] + 2.0 * xr[i]) + xr[i + 1]) / 4.0;
    result.im[i] = ((2.0 * xi[i] + xi[i - 1]) + xi[i + 1]) / 4.0;
  }
  result.re[0] = 0.75 * xr[0] + 0.25 * xr[1];
  result.im[0] = 0.75 * xi[0] + 0.25 * xi[1];
  result.re[kLast] = 0.75 * xr[kLast] + 0.25 * xr[kLast - 1];
  result.im[kLast] = 0.75 * xi[kLast] + 0.25 * xi[kLast - 1];
  show_message(" ");
  return 0;
}

}  // namespace vexa
