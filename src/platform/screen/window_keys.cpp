#include "platform/screen/window_keys.h"

#include <SDL.h>

#include <array>

#include "platform/pc/keyboard.h"

namespace platform {
namespace {

struct PressedKey {
  SDL_Keycode key;
  DosKey dos;
};

// A byte key, and an extended key with its scan code.
constexpr DosKey byte_key(int code) {
  return {code, -1};
}
constexpr DosKey extended_key(int scan_code) {
  return {kExtendedKey, scan_code};
}

constexpr std::array<PressedKey, 25> kPressedKeys{{
    {SDLK_RETURN, byte_key(kEnter)},
    {SDLK_KP_ENTER, byte_key(kEnter)},
    {SDLK_BACKSPACE, byte_key(kBackspace)},
    {SDLK_ESCAPE, byte_key(kEscape)},
    {SDLK_TAB, byte_key(kTab)},
    {SDLK_F1, extended_key(kScanF1)},
    {SDLK_F2, extended_key(kScanF1 + 1)},
    {SDLK_F3, extended_key(kScanF1 + 2)},
    {SDLK_F4, extended_key(kScanF1 + 3)},
    {SDLK_F5, extended_key(kScanF1 + 4)},
    {SDLK_F6, extended_key(kScanF1 + 5)},
    {SDLK_F7, extended_key(kScanF1 + 6)},
    {SDLK_F8, extended_key(kScanF1 + 7)},
    {SDLK_F9, extended_key(kScanF1 + 8)},
    {SDLK_F10, extended_key(kScanF1 + 9)},
    {SDLK_HOME, extended_key(kScanHome)},
    {SDLK_UP, extended_key(kScanUp)},
    {SDLK_PAGEUP, extended_key(kScanPageUp)},
    {SDLK_LEFT, extended_key(kScanLeft)},
    {SDLK_RIGHT, extended_key(kScanRight)},
    {SDLK_END, extended_key(kScanEnd)},
    {SDLK_DOWN, extended_key(kScanDown)},
    {SDLK_PAGEDOWN, extended_key(kScanPageDown)},
    {SDLK_INSERT, extended_key(kScanInsert)},
    {SDLK_DELETE, extended_key(kScanDelete)},
}};
constexpr DosKey kAsText{-1, -1};

}  // namespace

DosKey dos_key_of_pressed(int sdl_keycode, int sdl_modifiers) {
  // Ctrl with a letter gives its control code (Ctrl-C is 3); no text comes for it.
  if ((sdl_modifiers & KMOD_CTRL) != 0 && sdl_keycode >= SDLK_a && sdl_keycode <= SDLK_z) {
    return {sdl_keycode - SDLK_a + 1, -1};
  }
  for (const PressedKey& pressed : kPressedKeys) {
    if (pressed.key == sdl_keycode) return pressed.dos;
  }
  return kAsText;
}

}  // namespace platform
