// Direct convolution sums over the 511 points of the full result, of which the 256 central ones
// (sums 128 to 383) are kept. Values outside the arrays are zero: there is no wrap-around.

#include "signal/convolution.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "display/message_line.h"
#include "interp/errors.h"

namespace vexa {
namespace {

constexpr int kLast = kPoints - 1;
constexpr int kFirstSum = kPoints / 2;        // sum index of result point 0
constexpr int kEndSum = kFirstSum + kPoints;  // one past the sum index of result point 255

void floating_convolution(const SignalArray& left, const SignalArray& right, SignalArray& result) {
  for (int s = kFirstSum; s < kEndSum; ++s) {
    double sum = 0.0;
    // j runs over the terms with both j and s - j inside the arrays, in increasing order.
    for (int j = std::max(0, s - kLast); j <= std::min(s, kLast); ++j) {
      sum = right.re[s - j] * left.re[j] + sum;
    }
    result.re[s - kFirstSum] = sum;
  }
}

/// The real parts truncated toward zero; a value whose truncation is not a 32-bit integer (or
/// that is not a number) cannot take part and ends the statement.
void truncate_to_int32(const SignalArray& from, std::int32_t (&to)[kPoints]) {
  for (int i = 0; i < kPoints; ++i) {
    const double whole = std::trunc(from.re[i]);
    if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) {
      fail_statement("FAST CONV VALUE OUT OF RANGE");
    }
    to[i] = static_cast<std::int32_t>(whole);
  }
}

void integer_convolution(const SignalArray& left, const SignalArray& right, SignalArray& result) {
  std::int32_t il[kPoints];
  std::int32_t ir[kPoints];
  truncate_to_int32(left, il);
  truncate_to_int32(right, ir);
  for (int s = kFirstSum; s < kEndSum; ++s) {
    // Products and sums wrap modulo 2^32: unsigned arithmetic, read back as two's complement.
    std::uint32_t acc = 0;
    for (int j = std::max(0, s - kLast); j <= std::min(s, kLast); ++j) {
      acc += static_cast<std::uint32_t>(ir[s - j]) * static_cast<std::uint32_t>(il[j]);
    }
    result.re[s - kFirstSum] = static_cast<double>(static_cast<std::int32_t>(acc));
  }
}

}  // namespace

int convolution(SignalArray& left, SignalArray& right, SignalArray& result) {
  show_message("convolution integral");
  if (workspace.complex_flag != 0) fail_statement("CONV NOT COMPLEX");
  if (workspace.fast_conv_flag != 0) {
    integer_convolution(left, right, result);
  } else {
    floating_convolution(left, right, result);
  }
  result.im.fill(0.0);
  show_message(" ");
  return 0;
}

int correlation(SignalArray& left, SignalArray& right, SignalArray& result) {
  show_message("correlation integral");
  if (workspace.complex_flag != 0) fail_statement("CORR NOT COMPLEX");
  // The left operand is reversed through the result, which the convolution then overwrites.
  for (int i = 0; i < kPoints; ++i) result.re[i] = left.re[kLast - i];
  left.re = result.re;
  convolution(left, right, result);
  result.im.fill(0.0);
  show_message(" ");
  return 0;
}

}  // namespace vexa
