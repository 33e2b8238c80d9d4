#pragma once
// Turns a statement line into a TokenList: keywords become their codes, numbers become literals
// 300 to 309 in the ConstantTable. Every failure abandons the statement.

#include "interp/workspace.h"

namespace vexa {

/// The kind of a scanned word.
enum class WordKind { none = 0, name = 1, number = 2, punctuation = 3, blanks = 4 };

/// Fills list from the zero-terminated text; "EMPTY string" (no beep) for a line of blanks.
void tokenize_line(const char* text, TokenList& list);

/// Scans the next word of text from `text_pos` into word; `text_pos` is left after it.
WordKind scan_word(char (&word)[kTextBufferSize], const char* text);

/// The code of word, or -1 for an unknown name; a number takes a literal slot (300 + j).
TokenCode lookup_keyword(const char* word, WordKind kind);

}  // namespace vexa
