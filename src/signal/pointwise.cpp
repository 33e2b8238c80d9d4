// The progress and refusals of the pointwise functions; their loop is pointwise<row> in the
// header, where each row's formula is known to the compiler and inlined.

#include "signal/pointwise.h"

#include "display/message_line.h"

namespace vexa {

void start_pointwise(const RealFunction& function) {
  show_message(function.progress);
  if (workspace.complex_flag != 0) fail_statement(function.refusal);
}

void start_pointwise(const ComplexFunction& function) {
  show_message(function.progress);
}

void finish_pointwise() {
  show_message(" ");
}

}  // namespace vexa
