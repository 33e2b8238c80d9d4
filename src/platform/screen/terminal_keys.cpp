#include "platform/screen/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <array>

#include "platform/pc/keyboard.h"

namespace platform {
namespace {

constexpr int kLastByte = 255;
constexpr DosKey kNotDelivered{-1, -1};

struct ExtendedKey {
  int curses_key;
  int scan_code;
};

constexpr std::array<ExtendedKey, 23> kExtendedKeys{{
    {KEY_F(1), kScanF1},      {KEY_F(2), kScanF1 + 1},   {KEY_F(3), kScanF1 + 2},
    {KEY_F(4), kScanF1 + 3},  {KEY_F(5), kScanF1 + 4},   {KEY_F(6), kScanF1 + 5},
    {KEY_F(7), kScanF1 + 6},  {KEY_F(8), kScanF1 + 7},   {KEY_F(9), kScanF1 + 8},
    {KEY_F(10), kScanF1 + 9}, {KEY_F(11), kScanF11},     {KEY_F(12), kScanF12},
    {KEY_HOME, kScanHome},    {KEY_UP, kScanUp},         {KEY_PPAGE, kScanPageUp},
    {KEY_LEFT, kScanLeft},    {KEY_B2, kScanCentre},     {KEY_RIGHT, kScanRight},
    {KEY_END, kScanEnd},      {KEY_DOWN, kScanDown},     {KEY_NPAGE, kScanPageDown},
    {KEY_IC, kScanInsert},    {KEY_BTAB, kScanShiftTab},
}};
// Listed apart: the Delete key of the editing block, unlike the DEL byte, is extended.
constexpr ExtendedKey kDeleteKey{KEY_DC, kScanDelete};

// Keys curses decodes that stand for a byte.
constexpr std::array<ExtendedKey, 2> kByteKeys{{
    {KEY_BACKSPACE, kBackspace},
    {KEY_ENTER, kEnter},
}};

// The length of the control sequence bytes start with: ESC [, parameter bytes (0x30 to 0x3F),
// intermediate bytes (0x20 to 0x2F), a final byte (0x40 to 0x7E); or ESC O and a final byte.
// 0 where bytes start with none; npos where they start with one not yet whole.
std::size_t control_sequence_length(std::string_view bytes) {
  if (bytes.empty() || bytes[0] != kEscape) return 0;
  if (bytes.size() == 1) return std::string_view::npos;
  const auto in = [](char c, int low, int high) { return c >= low && c <= high; };
  if (bytes[1] == 'O') {
    if (bytes.size() == 2) return std::string_view::npos;
    return in(bytes[2], 0x40, 0x7E) ? 3 : 0;
  }
  if (bytes[1] != '[') return 0;
  std::size_t at = 2;
  while (at < bytes.size() && in(bytes[at], 0x30, 0x3F)) ++at;
  while (at < bytes.size() && in(bytes[at], 0x20, 0x2F)) ++at;
  if (at == bytes.size()) return std::string_view::npos;
  return in(bytes[at], 0x40, 0x7E) ? at + 1 : 0;
}

}  // namespace

DosKey dos_key(int curses_key) {
  if (curses_key == kDelete) return {kBackspace, -1};
  if (curses_key == kLineFeed) return {kEnter, -1};
  // A 0 byte would read as the start of an extended key: it is not delivered.
  if (curses_key > kExtendedKey && curses_key <= kLastByte) return {curses_key, -1};
  if (curses_key == kDeleteKey.curses_key) return {kExtendedKey, kDeleteKey.scan_code};
  for (const ExtendedKey& key : kExtendedKeys) {
    if (key.curses_key == curses_key) return {kExtendedKey, key.scan_code};
  }
  for (const ExtendedKey& key : kByteKeys) {
    if (key.curses_key == curses_key) return {key.scan_code, -1};
  }
  return kNotDelivered;
}

FirstKey first_key(std::string_view bytes, std::span<const KeySequence> sequences) {
  FirstKey first{static_cast<unsigned char>(bytes.front()), 1};
  std::size_t longest = 0;
  for (const KeySequence& sequence : sequences) {
    if (sequence.bytes.size() > longest && bytes.starts_with(sequence.bytes)) {
      longest = sequence.bytes.size();
      first = {sequence.curses_key, longest};
    }
  }
  if (longest > 0) return first;
  const std::size_t control = control_sequence_length(bytes);
  if (control != 0 && control != std::string_view::npos) return {kUndeliveredKey, control};
  return first;
}

bool key_may_continue(std::string_view bytes, std::span<const KeySequence> sequences) {
  for (const KeySequence& sequence : sequences) {
    if (sequence.bytes.size() > bytes.size() && sequence.bytes.starts_with(bytes)) return true;
  }
  return control_sequence_length(bytes) == std::string_view::npos;
}

}  // namespace platform
