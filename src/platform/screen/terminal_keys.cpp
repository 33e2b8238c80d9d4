#include "platform/screen/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>

namespace platform {
namespace {

constexpr int kBackspace = 8;
constexpr int kEnter = 13;
constexpr int kLineFeed = 10;
constexpr int kDelete = 127;
constexpr int kLastByte = 255;
constexpr DosKey kNotDelivered{-1, -1};

struct ExtendedKey {
  int curses_key;
  int scan_code;
};

constexpr std::array<ExtendedKey, 23> kExtendedKeys{{
    {KEY_F(1), 59},   {KEY_F(2), 60},   {KEY_F(3), 61},  {KEY_F(4), 62}, {KEY_F(5), 63},
    {KEY_F(6), 64},   {KEY_F(7), 65},   {KEY_F(8), 66},  {KEY_F(9), 67}, {KEY_F(10), 68},
    {KEY_F(11), 133}, {KEY_F(12), 134}, {KEY_HOME, 71},  {KEY_UP, 72},   {KEY_PPAGE, 73},
    {KEY_LEFT, 75},   {KEY_B2, 76},     {KEY_RIGHT, 77}, {KEY_END, 79},  {KEY_DOWN, 80},
    {KEY_NPAGE, 81},  {KEY_IC, 82},     {KEY_BTAB, 15},
}};
// Listed apart: the Delete key of the editing block, unlike the DEL byte, is extended.
constexpr ExtendedKey kDeleteKey{KEY_DC, 83};

// Keys curses decodes that stand for a byte.
constexpr std::array<ExtendedKey, 2> kByteKeys{{
    {KEY_BACKSPACE, kBackspace},
    {KEY_ENTER, kEnter},
}};

}  // namespace

DosKey dos_key(int curses_key) {
  if (curses_key == kDelete) return {kBackspace, -1};
  if (curses_key == kLineFeed) return {kEnter, -1};
  // A 0 byte would read as the start of an extended key: it is not delivered.
  if (curses_key > 0 && curses_key <= kLastByte) return {curses_key, -1};
  if (curses_key == kDeleteKey.curses_key) return {0, kDeleteKey.scan_code};
  for (const ExtendedKey& key : kExtendedKeys) {
    if (key.curses_key == curses_key) return {0, key.scan_code};
  }
  for (const ExtendedKey& key : kByteKeys) {
    if (key.curses_key == curses_key) return {key.scan_code, -1};
  }
  return kNotDelivered;
}

}  // namespace platform
