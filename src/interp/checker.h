#pragma once
// The statement syntax checker: before every evaluation step it scans the TokenList from the left,
// gives each operator a verdict from the nearest operator before it, and so names the next
// operation by precedence. It also removes parentheses around a lone operand, hands command words
// to the dispatcher and finishes the statement when one operand is left.

#include "interp/workspace.h"

namespace vexa {

/// The verdict for one position.
enum class TokenVerdict { open, close, pass, done };

/// The result of one scan.
enum class CheckResult { step, complete };

/// One scan: `step` with `start_pos` and `end_pos` set, or `complete` (`plot_target` set).
CheckResult check_statement(TokenList& list);

/// The verdict for the code at `token_pos`; may rewrite the list and move `token_pos`.
TokenVerdict classify_token(TokenList& list);

}  // namespace vexa
