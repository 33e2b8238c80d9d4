// A new function added as a keyword row without its handler must not compile. Built by ctest
// three times: as a factory call without the handler and as a row of braces (the compiler must
// refuse both), and with ROW_IS_WHOLE (the row with its handler compiles, so the refusals are
// the row's and not the setup's).

#include "interp/operator_table.h"

namespace vexa {

#if defined(ROW_IS_WHOLE)
constexpr Operator kNewFunction = unary_row("NEW", 56, mirror);
#elif defined(ROW_AS_BRACES)
constexpr Operator kNewFunction = {"NEW", 56, Step::unary};
#else
constexpr Operator kNewFunction = unary_row("NEW", 56);
#endif

static_assert(operator_rows_sound(std::to_array({kNewFunction})));

}  // namespace vexa
