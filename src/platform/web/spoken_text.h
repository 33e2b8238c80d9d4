#pragma once
// What the page's live region reads out after a statement (web/page.js): each new text of the
// message line (errors, progress) and, for each panel the statement plotted, its name, part and
// value labels as drawn ("C: real part, from -0.16 to 0.11"), with the values drawn, which the
// page's Listen plays. Kept here as the program goes and
// handed to the page only when the program waits for a key, so that statements typed ahead
// cost no call into the page.

#include <span>
#include <string>
#include <string_view>

namespace platform {

/// Notes a message line's text (its message part; blanks are not read out).
void speak_message(std::string_view text);

/// Notes a panel plotted with its two value labels and its values (for the page's Listen).
void speak_panel(std::string_view name, bool imaginary, std::string_view min, std::string_view max,
                 std::span<const double> values);

/// Hands what was noted since the last time to the page, one line a text, and forgets it.
void hand_over_spoken();

}  // namespace platform
