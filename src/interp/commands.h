#pragma once
// The command dispatcher: runs the command word the checker reached and ends the statement.

#include "interp/workspace.h"

namespace vexa {

/// Runs the command at pos of list; never returns (the statement ends, or the program).
[[noreturn]] void dispatch_command(TokenList& list, int pos);

}  // namespace vexa
