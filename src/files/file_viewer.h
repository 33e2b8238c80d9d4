#pragma once
// FILE: pages through a numeric data file of any length in the panel of A.

namespace vexa {

/// The FILE command: asks for a name, shows its numbers 256 at a time, S scrolls by 128.
void file_command();

}  // namespace vexa
