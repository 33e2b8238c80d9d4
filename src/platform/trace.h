#pragma once
// The trace (GSX_TRACE or --trace, platform/settings.h): when it names a file, every call the
// loaded layer serves, every text screen write and key is written to that file, one line each
// (the file is emptied at the first line of a run). Each line is written with one write(2) as it
// is made, so a crash or a kill keeps what was traced. A trace file that cannot be opened or
// written is named on standard error with the reason, once, after the variable or option that
// named it ("GSX_TRACE: cannot write t.txt: ..."); a line that cannot be written is lost, and the
// program goes on.
//
// Two kinds of line are held back until they are complete: the characters teletyped from one
// cursor position ("vtext r,c "chars""), and the code that starts an extended key ("key 0 59").
// Any other line written first puts out what is held.

#include <string>
#include <string_view>

namespace platform {

/// Whether a trace file is named.
bool trace_enabled();

/// Appends one line (no line end in line), after whatever is held.
void trace_line(std::string_view line);

/// Characters quoted as the trace writes them: outside 32 to 126, and " and \, escaped
/// (\" and \\; any other as \x with two upper-case hex digits, e.g. \x0D).
std::string trace_quote(std::string_view characters);

/// Adds a character teletyped at (row, col) to the held vtext line; the line starts at the
/// position of its first character.
void trace_text_char(int row, int col, char ch);

/// Puts out the held vtext line, if any (the cursor moved, or a key is about to be read).
void trace_flush_text();

/// Traces a key delivered by the keyboard: "key N". The first code of an extended key
/// (starts_extended) is held until the second arrives, and both go on one line ("key 0 59").
void trace_key(int code, bool starts_extended);

/// Puts out everything held.
void trace_flush();

/// Puts out what is held and closes the trace file (tests; the next line reopens and empties the
/// file the settings in force then name).
void reset_trace() noexcept;

}  // namespace platform
