// Direct convolution sums over the 511 points of the full result, of which the 256 central ones
// (sums 128 to 383) are kept. Values outside the arrays are zero: there is no wrap-around.

#include "signal/convolution.h"

#include "display/message_line.h"
#include "interp/errors.h"
#include "signal/convolution_kernel.h"

namespace vexa {
namespace {

constexpr int kLast = kPoints - 1;

}  // namespace

int convolution(SignalArray& left, SignalArray& right, SignalArray& result) {
  show_message("convolution integral");
  if (workspace.complex_flag != 0) fail_statement("CONV NOT COMPLEX");
  if (workspace.fast_conv_flag != 0) {
    // A value whose truncation is not a 32-bit integer (or that is not a number) cannot take
    // part and ends the statement.
    if (!integer_convolution_sums(left.re.data(), right.re.data(), result.re.data())) {
      fail_statement("FAST CONV VALUE OUT OF RANGE");
    }
  } else {
    convolution_sums(left.re.data(), right.re.data(), result.re.data());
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
