#pragma once
// Keys of the terminal as the PC keyboard gave them: bytes as DOS codes (DEL 127 is backspace
// 8, line feed is Enter 13), the cursor and function keys curses decodes as 0 and their scan
// code (F1 to F10 are 59 to 68, Home 71, Up 72, PgUp 73, Left 75, Right 77, End 79, Down 80,
// PgDn 81, Ins 82, Del 83).

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace platform {

/// A key for the keyboard: code alone, or 0 followed by second for an extended key.
struct DosKey {
  int code;    ///< the DOS code, or -1 for a key that is not delivered
  int second;  ///< the scan code of an extended key, else -1
  bool operator==(const DosKey&) const = default;
};

/// The DOS key for what curses' getch returned (a byte, or a KEY_ code).
DosKey dos_key(int curses_key);

/// The bytes a key of the terminal type sends, and the curses key they stand for.
struct KeySequence {
  std::string bytes;
  int curses_key;
};

/// A key no DOS code stands for (dos_key does not deliver it).
inline constexpr int kUndeliveredKey = -1;

/// The first key of the bytes the terminal sent, decoded as curses decodes its keys.
struct FirstKey {
  int curses_key;      ///< a byte, the KEY_ code of a sequence, or kUndeliveredKey
  std::size_t length;  ///< the bytes it takes (1 for a byte)
};

/// The first key of bytes (not empty): the longest of the terminal type's sequences that bytes
/// start with; else a whole control sequence (ESC [ ... final, or ESC O and one character) of a
/// key the type does not list (a shifted cursor key, F13), which is not delivered; else a byte.
FirstKey first_key(std::string_view bytes, std::span<const KeySequence> sequences);

/// Whether bytes (not empty) may be the start of a longer key: the rest of a sequence (one of
/// the type's, or a control sequence) may still be on its way.
bool key_may_continue(std::string_view bytes, std::span<const KeySequence> sequences);

}  // namespace platform
