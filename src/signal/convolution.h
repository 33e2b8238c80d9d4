#pragma once
// CONV and CORR of the real parts: direct sums with zeros outside the arrays, keeping the 256
// central values so that point 128 stays the origin. FAST CONV truncates to 32-bit integers.

#include "signal/handler.h"

namespace vexa {

/// left CONV right.
int convolution(SignalArray& left, SignalArray& right, SignalArray& result);
/// left CORR right: the convolution of the reversed left operand; lag zero at point 127.
int correlation(SignalArray& left, SignalArray& right, SignalArray& result);

}  // namespace vexa
