#include "platform/screen/window_keys.h"

#include <SDL.h>

#include <array>

namespace platform {
namespace {

struct PressedKey {
  SDL_Keycode key;
  DosKey dos;
};

constexpr std::array<PressedKey, 25> kPressedKeys{{
    {SDLK_RETURN, {13, -1}}, {SDLK_KP_ENTER, {13, -1}}, {SDLK_BACKSPACE, {8, -1}},
    {SDLK_ESCAPE, {27, -1}}, {SDLK_TAB, {9, -1}},       {SDLK_F1, {0, 59}},
    {SDLK_F2, {0, 60}},      {SDLK_F3, {0, 61}},        {SDLK_F4, {0, 62}},
    {SDLK_F5, {0, 63}},      {SDLK_F6, {0, 64}},        {SDLK_F7, {0, 65}},
    {SDLK_F8, {0, 66}},      {SDLK_F9, {0, 67}},        {SDLK_F10, {0, 68}},
    {SDLK_HOME, {0, 71}},    {SDLK_UP, {0, 72}},        {SDLK_PAGEUP, {0, 73}},
    {SDLK_LEFT, {0, 75}},    {SDLK_RIGHT, {0, 77}},     {SDLK_END, {0, 79}},
    {SDLK_DOWN, {0, 80}},    {SDLK_PAGEDOWN, {0, 81}},  {SDLK_INSERT, {0, 82}},
    {SDLK_DELETE, {0, 83}},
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
