#pragma once
// FILE: pages through a numeric data file of any length in the panel of A.

namespace vexa {

/// The FILE command: asks for a name, shows its numbers 256 at a time in A's real part, S or s
/// scrolls by 128, any other key stops; IA is cleared at the end. "ERROR READING DATA FILE" when
/// the file cannot be opened.
void file_command();

}  // namespace vexa
