#pragma once
// The message line: progress texts, error messages, the mode indicators and the version text.

namespace vexa {

/// Most characters of a message that the line shows; the mode indicators follow them.
inline constexpr int kMessageColumns = 48;

/// Replaces the message line with text (its first 48 characters) and the indicators.
void show_message(const char* text);

/// Draws a composed message line of length characters.
using MessageLineDrawer = void (*)(const char* line, int length);

/// Puts drawer in the place of the screen's drawing of the message line (nullptr puts the
/// screen's back), so that an operation's texts can be seen without a screen; returns the drawer
/// it replaces.
MessageLineDrawer replace_message_line_drawer(MessageLineDrawer drawer);

/// Receives each error and notice the message line shows (not progress texts or prompts).
using MessageReporter = void (*)(const char* message);

/// Installs reporter (nullptr for none), so that a script can read the messages elsewhere;
/// returns the one it replaces.
MessageReporter replace_message_reporter(MessageReporter reporter);

/// Shows an error or a notice: as show_message, and passed to the reporter installed.
void show_report(const char* text);

/// Sounds the bell on the console.
void beep();

/// The message line as show_message draws it: 89 or 79 characters, zero-terminated.
void compose_message_line(const char* text, char (&line)[90]);

}  // namespace vexa
