#pragma once
// The title pages on the text screen at start-up, and the check that ASSIGN.SYS is there.

namespace vexa {

/// Shows the title pages; a missing or read-only ASSIGN.SYS shows the third page, waits for a key
/// and ends the program with status 1.
void show_title_pages();

}  // namespace vexa
