#pragma once
// How the evaluator calls an operation. Operands are full copies in the operand buffers; the
// result is a temporary already marked in use, never an operand buffer, and the handler writes
// all 512 of its values. A handler shows its progress text when it starts and " " when it ends,
// may refuse through fail_statement, and returns 0 (ignored).

#include "interp/workspace.h"

namespace vexa {

/// left, right, result.
using BinaryHandler = int (*)(SignalArray& left, SignalArray& right, SignalArray& result);
/// operand, result.
using UnaryHandler = int (*)(SignalArray& operand, SignalArray& result);

}  // namespace vexa
