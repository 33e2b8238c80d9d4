// The 256-point transform. Both domains have their origin at point 128, the transform's at
// point 0, so the data are exchanged by halves on the way into the work area and on the way out.
// The work area is the second operand buffer, which a unary function does not otherwise use;
// after a transform it holds an intermediate stage, not the result.

#include "signal/fourier.h"

#include "display/message_line.h"
#include "interp/errors.h"
#include "signal/fourier_kernel.h"

namespace vexa {
namespace {

/// FT and IFT: progress text, COMPLEX mode, transform of the centred operand.
int centred_transform(const char* text, std::int16_t complex_mode, int direction,
                      SignalArray& operand, SignalArray& result) {
  show_message(text);
  workspace.complex_flag = complex_mode;
  SignalArray& work = workspace.operand_buffer2;
  radix2_transform(direction == 1, true,
                   {operand.re.data(), operand.im.data(), result.re.data(), result.im.data(),
                    work.re.data(), work.im.data()});
  show_message(" ");
  return 0;
}

}  // namespace

void transform_in_place(int direction, int /*n: always 256*/, double* re, double* im) {
  SignalArray work;
  radix2_transform(direction == 1, false, {re, im, re, im, work.re.data(), work.im.data()});
}

int fourier_transform(SignalArray& operand, SignalArray& result) {
  return centred_transform("ft", 1, 1, operand, result);
}

int inverse_fourier_transform(SignalArray& operand, SignalArray& result) {
  return centred_transform("inverse ft", 0, -1, operand, result);
}

int hartley_transform(SignalArray&, SignalArray&) {
  fail_statement("HARTLEY NOT IMPLEMENTED");
}

int inverse_hartley_transform(SignalArray&, SignalArray&) {
  fail_statement("HARTLEY NOT IMPLEMENTED");
}

}  // namespace vexa
