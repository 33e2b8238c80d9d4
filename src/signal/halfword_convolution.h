#pragma once
// FAST CONV of values that fit in 16 bits, the common case: the processor's multiply-add of
// 16-bit pairs takes two terms of a sum in one step, and its 32-bit result wraps as the sum does.

#include <cstdint>

namespace vexa {

/// The sums of integer_convolution_sums for 256 truncated values each, every one of which the
/// caller has found in -32768..32767; false, with out untouched, when the processor lacks the
/// instructions.
bool halfword_convolution_sums(const std::int32_t* left, const std::int32_t* right,
                               std::int32_t* out);

}  // namespace vexa
