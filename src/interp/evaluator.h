#pragma once
// The expression evaluator: carries out a statement one operation at a time, each step loading
// the operands, taking a free temporary, running the operation's handler and rewriting the
// operation in the TokenList as the temporary's code.

#include "interp/workspace.h"

namespace vexa {

/// Evaluates the statement to its end (the checker names each step).
void run_statement(TokenList& list);

/// Carries out the operation at `start_pos`.
void evaluate_step(TokenList& list);

/// Replaces the n entries from i by code, freeing consumed temporaries and marking a new one;
/// `token_pos` moves back by n - 1.
void replace_tokens(TokenList& list, int i, int n, TokenCode code);

/// Takes the first free temporary: sets `stack_index` and `new_temp_code`; "EXPRESSION TOO
/// COMPLEX" when all ten are taken.
void allocate_temp();

/// The code of temporary k (208 + 2k); fatal "Array stack" outside 0 to 9.
TokenCode temp_code_of(int k);

/// The index of a temporary code, also stored in `stack_index`; fatal "Array stack" for any
/// other code.
int temp_index_of(TokenCode code);

}  // namespace vexa
