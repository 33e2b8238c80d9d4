#pragma once
// The message line: progress texts, error messages, the mode indicators and the version text.

namespace vexa {

/// Replaces the message line with text (its first 48 characters) and the indicators.
void show_message(const char* text);

/// Sounds the bell on the console.
void beep();

/// The message line as show_message draws it: 89 or 79 characters, zero-terminated.
void compose_message_line(const char* text, char (&line)[90]);

}  // namespace vexa
