#pragma once
// The PC keyboard, as DOS functions 07h and 08h gave it: one key code per call. Codes are DOS's:
// printable ASCII, Ctrl-C, backspace (DEL arrives as backspace), Enter, Esc, and the extended-key
// prefix followed by a scan code for a function or cursor key. The platform only reports; the
// caller decides.

#include <optional>

#include "platform/pc/script_input.h"

namespace platform {

/// The DOS key codes the program tells apart.
inline constexpr int kExtendedKey = 0;  ///< first of two codes: a scan code follows
inline constexpr int kCtrlC = 3;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;

/// The code reported when input has ended (outside 0 to 255).
inline constexpr int kEndOfInput = 256;

/// Bytes from a terminal or a script that arrive as other codes.
inline constexpr int kLineFeed = 10;            ///< arrives as Enter
inline constexpr int kCarriageReturn = kEnter;  ///< the byte Enter sends
inline constexpr int kDelete = 127;             ///< arrives as backspace

/// The scan codes that follow kExtendedKey.
inline constexpr int kScanShiftTab = 15;
inline constexpr int kScanF1 = 59;  ///< F2 to F10 follow on, 60 to 68
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanCentre = 76;  ///< the middle key of the keypad
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;
inline constexpr int kScanF11 = 133;
inline constexpr int kScanF12 = 134;

/// Reads one key without echo, no break check (DOS function 07h).
int read_key_no_break();

/// Reads one key without echo; the caller ends the program on Ctrl-C (DOS function 08h).
int read_key_with_break();

/// Takes the keys from the script from now on, instead of from the screen back end.
void read_keys_from(ScriptInput script);

/// Takes the keys from the screen back end again, as at start.
void read_keys_from_screen();

/// Whether the keys come from a script (--run, --eval).
bool keys_from_script();

/// In a script, a line ahead of more than limit keys is taken whole, undelivered, and its
/// length returned (script_place() then names it); nullopt otherwise, nothing taken.
std::optional<int> skip_long_script_line(int limit);

/// Where the script's key delivered last stands; an empty place when keys are not a script's.
ScriptPlace script_place();

/// The input line of the key delivered last, counted from 1: one more than the Enter keys
/// delivered before it (0 before any key).
int input_line();

}  // namespace platform
