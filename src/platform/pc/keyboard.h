#pragma once
// The PC keyboard, as DOS functions 07h and 08h gave it: one key code per call. Codes are DOS's:
// printable ASCII, 3 Ctrl-C, 8 backspace (DEL arrives as 8), 13 Enter, 27 Esc, and 0 followed by
// a second code for a function or cursor key. The platform only reports; the caller decides.

namespace platform {

/// The code reported when input has ended (outside 0 to 255).
inline constexpr int kEndOfInput = 256;

/// Reads one key without echo, no break check (DOS function 07h).
int read_key_no_break();

/// Reads one key without echo; the caller ends the program on Ctrl-C (DOS function 08h).
int read_key_with_break();

}  // namespace platform
