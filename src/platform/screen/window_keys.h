#pragma once
// Keys of the window as the PC keyboard gave them: a key pressed becomes its DOS code (Enter 13,
// Backspace 8, Esc 27, Tab 9, Ctrl with a letter its control code, Ctrl-C 3) or 0 and a scan
// code (F1 to F10 59 to 68, Home 71, Up 72, PgUp 73, Left 75, Right 77, End 79, Down 80, PgDn
// 81, Ins 82, Del 83); printable characters come as typed text instead.

#include "platform/screen/terminal_keys.h"

namespace platform {

/// The DOS key for a key pressed in the window (an SDL key code and its modifier state); code -1
/// when the key is delivered as text, or not at all.
DosKey dos_key_of_pressed(int sdl_keycode, int sdl_modifiers);

}  // namespace platform
