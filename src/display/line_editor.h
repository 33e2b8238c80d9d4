#pragma once
// Keys and the line editor with which statements and file names are typed.

namespace vexa {

/// Longest line the editor takes.
inline constexpr int kMaxLineLength = 40;

/// One key code; Ctrl-C and the end of input end the program; function keys beep and are
/// dropped.
int read_key();

/// Reads a non-empty line, upper-cased, of at most 40 characters into line; returns 0.
int read_line(char* line, char (&history)[2][100]);

/// Records line in the history, redraws both history rows and a fresh input row; returns 0.
int show_history(const char* line, char (&history)[2][100]);

}  // namespace vexa
