#pragma once
// The centred discrete Fourier transform of 256 points, point 128 the origin of both domains.
// Forward: Y[k] = (1/256) sum_n X[n] exp(-2 pi i (n-128)(k-128)/256); inverse: the same sum with
// +2 pi i and no factor, so IFT undoes FT. FT switches COMPLEX on, IFT off.

#include "signal/handler.h"

namespace vexa {

/// FT: forward transform of operand into result.
int fourier_transform(SignalArray& operand, SignalArray& result);
/// IFT: inverse transform.
int inverse_fourier_transform(SignalArray& operand, SignalArray& result);
/// HT: refused with "HARTLEY NOT IMPLEMENTED".
int hartley_transform(SignalArray& operand, SignalArray& result);
/// IHT: refused with "HARTLEY NOT IMPLEMENTED".
int inverse_hartley_transform(SignalArray& operand, SignalArray& result);
/// Radix-2 decimation-in-frequency transform in place, butterflies first and bit reversal last;
/// direction +1 forward (halving every stage), -1 inverse (no scaling); n must be 256.
void transform_in_place(int direction, int n, double* re, double* im);

}  // namespace vexa
