#pragma once
// The 256-point radix-2 transform as the handlers and transform_in_place run it: the
// decimation-in-frequency butterflies and the twiddle recurrence of the straightforward form,
// every operation rounded as there, with the twiddles tabulated once, several stages at a time on
// points held in registers, and the reorderings (bit reversal, exchange of halves) done on the way
// in and out.

namespace vexa {

/// Where the transform reads and writes: the two parts of its input, output and work area.
struct TransformArrays {
  const double* in_re;
  const double* in_im;
  double* out_re;
  double* out_im;
  double* work_re;  ///< 256 doubles of scratch
  double* work_im;  ///< 256 doubles of scratch
};

/// Transforms 256 points, forward (halving every stage) or inverse; when centred, both domains
/// have their origin at point 128 (the halves exchanged on the way in and out). The input may be
/// the output; the work area must be neither.
void radix2_transform(bool forward, bool centred, const TransformArrays& arrays);

}  // namespace vexa
