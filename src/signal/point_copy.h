#pragma once
// The 256 points of one part of an array copied or set, on the widest vectors the processor has
// (see signal/simd_path.h). The compiler makes its own copy of a whole array a string instruction
// (rep movsq), slower than vector moves; these are on the path of every operand an expression
// loads.

#include "interp/workspace.h"

namespace vexa {

/// to[i] = from[i] for the kPoints points; the two do not overlap, unless they are the same.
void copy_points(const double* from, double* to);

/// to[i] = value for the kPoints points.
void fill_points(double value, double* to);

}  // namespace vexa
