#pragma once
// + - * / between arrays, complex with COMPLEX on, real parts only with it off; and ** with a
// scalar exponent.

#include "signal/handler.h"

namespace vexa {

/// left + right.
int sum(SignalArray& left, SignalArray& right, SignalArray& result);
/// left - right.
int difference(SignalArray& left, SignalArray& right, SignalArray& result);
/// left * right.
int product(SignalArray& left, SignalArray& right, SignalArray& result);
/// left / right; "DIVIDE BY ZERO" or "COMPLEX DIVIDE BY ZERO" at the first zero divisor.
int quotient(SignalArray& left, SignalArray& right, SignalArray& result);
/// Every real part to the power exponent; refused with COMPLEX on ("POWER NOT COMPLEX").
int power(double exponent, SignalArray& operand, SignalArray& result);

}  // namespace vexa
