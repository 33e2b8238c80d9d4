// A keyword row that lacks what it needs must not compile. Built by ctest once for each form
// below: ROW_IS_WHOLE (every row complete: it compiles, so the refusals are the rows' and not
// the setup's), then each incomplete row alone (the compiler must refuse each).

#include "interp/command_table.h"
#include "interp/operator_table.h"

namespace vexa {

#if defined(ROW_IS_WHOLE)
constexpr Operator kNewFunction = unary_row("NEW", 56, Group::prefix, mirror);
constexpr Operator kNewOperator = binary_row("NEWOP", 14, Group::multiplicative, product);
constexpr Command kNewCommand = command_row("NEW", 405, do_nothing);
#elif defined(FUNCTION_WITHOUT_HANDLER)
constexpr Operator kNewFunction = unary_row("NEW", 56, Group::prefix);
#elif defined(FUNCTION_AS_BRACES)
constexpr Operator kNewFunction = {"NEW", 56, Step::unary, Group::prefix};
#elif defined(FUNCTION_WITHOUT_GROUP)
constexpr Operator kNewFunction = unary_row("NEW", 56, mirror);
#elif defined(OPERATOR_WITHOUT_GROUP)
constexpr Operator kNewOperator = binary_row("NEWOP", 14, product);
#elif defined(COMMAND_WITHOUT_HANDLER)
constexpr Command kNewCommand = command_row("NEW", 405);
#elif defined(COMMAND_AS_BRACES)
constexpr Command kNewCommand = {"NEW", 405};
#else
#error "name the form to build"
#endif

#if defined(ROW_IS_WHOLE)
static_assert(operator_rows_sound(std::to_array({kNewFunction, kNewOperator})));
static_assert(command_rows_sound(std::to_array({kNewCommand})));
#endif

}  // namespace vexa
