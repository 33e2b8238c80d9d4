// Terminal keys as the PC keyboard's codes.

#include "platform/screen/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace platform::test {
namespace {

TEST(TerminalKeys, AsDosCodes) {
  const struct {
    int curses_key;
    DosKey key;
  } cases[] = {
      {'A', {'A', -1}},      {'a', {'a', -1}},         {3, {3, -1}},         {127, {8, -1}},
      {8, {8, -1}},          {KEY_BACKSPACE, {8, -1}}, {13, {13, -1}},       {10, {13, -1}},
      {KEY_ENTER, {13, -1}}, {27, {27, -1}},           {0xE9, {0xE9, -1}},   {0, {-1, -1}},
      {KEY_F(1), {0, 59}},   {KEY_F(10), {0, 68}},     {KEY_HOME, {0, 71}},  {KEY_UP, {0, 72}},
      {KEY_PPAGE, {0, 73}},  {KEY_LEFT, {0, 75}},      {KEY_RIGHT, {0, 77}}, {KEY_END, {0, 79}},
      {KEY_DOWN, {0, 80}},   {KEY_NPAGE, {0, 81}},     {KEY_IC, {0, 82}},    {KEY_DC, {0, 83}},
      {KEY_MOUSE, {-1, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dos_key(c.curses_key), c.key) << c.curses_key;
  }
}

// Keys that curses never read (typed while the terminal was asked something) are decoded with
// the terminal type's sequences: the longest that the bytes start with, else one byte.
TEST(TerminalKeys, FirstOfBytesCursesDidNotRead) {
  const KeySequence sequences[] = {
      {"\x1bOA", KEY_UP}, {"\x1b[2~", KEY_IC}, {"\x1b[24~", KEY_F(12)}, {"\x1b[2", KEY_F(1)}};
  const struct {
    std::string bytes;
    FirstKey first;
  } cases[] = {
      {"k\x1bOA", {'k', 1}},    {"\x1bOAk", {KEY_UP, 3}},  {"\x1b[24~", {KEY_F(12), 5}},
      {"\x1b[2~", {KEY_IC, 4}}, {"\x1b[2", {KEY_F(1), 3}}, {"\x1bO", {0x1b, 1}},
      {"\xe9", {0xe9, 1}},
  };
  for (const auto& c : cases) {
    const FirstKey first = first_key(c.bytes, sequences);
    EXPECT_EQ(first.curses_key, c.first.curses_key) << testing::PrintToString(c.bytes);
    EXPECT_EQ(first.length, c.first.length) << testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace platform::test
