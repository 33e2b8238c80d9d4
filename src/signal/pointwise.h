#pragma once
// Functions of each point alone: six real ones refused with COMPLEX on, CONJ and TRUNC in either
// mode.

#include "signal/handler.h"

namespace vexa {

/// ABS.
int absolute_value(SignalArray& operand, SignalArray& result);
/// SQRT.
int square_root(SignalArray& operand, SignalArray& result);
/// LOG, decimal.
int decimal_log(SignalArray& operand, SignalArray& result);
/// LN, natural.
int natural_log(SignalArray& operand, SignalArray& result);
/// EXP.
int exponential(SignalArray& operand, SignalArray& result);
/// TEN: ten to the power of each point.
int ten_to_the(SignalArray& operand, SignalArray& result);
/// CONJ.
int complex_conjugate(SignalArray& operand, SignalArray& result);
/// TRUNC, toward zero, both parts.
int truncate_to_integer(SignalArray& operand, SignalArray& result);

}  // namespace vexa
