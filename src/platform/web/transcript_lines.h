#pragma once
// The lines for the page's transcript (web/transcript.js): each line the line editor took, with
// the errors and notices the message line showed for it, and the number of keys read when it
// was taken (the page places what it adds itself, a refused pasted line, by that count). Kept
// here as the program goes and handed to the page only when the program waits for a key, so
// that statements typed ahead cost no call into the page.

#include <string_view>

namespace platform {

/// Counts a key read from the page.
void count_key_read();

/// Notes a line the line editor took.
void note_line_taken(std::string_view line);

/// Notes an error or a notice for the line taken last.
void note_report(std::string_view message);

/// Hands the lines noted since the last time to the page, and forgets them.
void hand_over_lines();

}  // namespace platform
