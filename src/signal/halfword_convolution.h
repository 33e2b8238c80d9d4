#pragma once
// FAST CONV of values that fit in 16 bits, the common case: the processor's multiply-add of
// 16-bit pairs takes two terms of a sum in one step, and its 32-bit result wraps as the sum does.

#include <cstdint>

namespace vexa {

/// The sums of integer_convolution_sums for 256 truncated values each, when every one of them
/// lies in -32768..32767 and the processor has the instructions; false, with out untouched,
/// otherwise.
bool halfword_convolution_sums(const std::int32_t* left, const std::int32_t* right,
                               std::int32_t* out);

}  // namespace vexa
