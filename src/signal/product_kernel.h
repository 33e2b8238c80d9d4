#pragma once
// The products of two arrays point by point, on the widest vectors the processor has (see
// signal/simd_path.h): each point's multiplies and its one addition or subtraction are rounded
// as written, so every path gives the same bits.

#include "interp/workspace.h"

namespace vexa {

/// result.re[i] = left.re[i] * right.re[i] - left.im[i] * right.im[i] and
/// result.im[i] = right.im[i] * left.re[i] + left.im[i] * right.re[i]; result is neither operand.
void complex_products(const SignalArray& left, const SignalArray& right, SignalArray& result);

/// result.re[i] = left.re[i] * right.re[i] and result.im[i] = 0.0; result is neither operand.
void real_products(const SignalArray& left, const SignalArray& right, SignalArray& result);

}  // namespace vexa
