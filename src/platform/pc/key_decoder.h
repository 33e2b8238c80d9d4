#pragma once
// Keys from a byte stream (standard input in headless use, a key script): one key a byte. A
// regular file is read a block at a time; standard input's is given back at the end (see
// pc/unread_input.h). Anything else (a pipe, a terminal) is read a byte at a time, so that
// nothing past the delivered key is taken from it.

#include <sys/types.h>

#include <array>

namespace platform {

/// Turns input bytes into DOS key codes: line feed and carriage return are Enter (13), a
/// carriage return followed by a line feed is one Enter, DEL (127) is backspace (8).
class KeyDecoder {
 public:
  /// A decoder of input that other programs may read after this one (standard input), which
  /// it gives back; or, with shared false, of a file of the program's own (a key script).
  explicit KeyDecoder(bool shared = true) : shared_(shared) {}
  /// Gives back to a shared regular file the bytes read and not delivered.
  ~KeyDecoder();
  KeyDecoder(const KeyDecoder&) = delete;
  KeyDecoder& operator=(const KeyDecoder&) = delete;
  /// Takes over other's input; other then holds none.
  KeyDecoder(KeyDecoder&& other) noexcept;
  /// Gives back this decoder's input, then takes over other's.
  KeyDecoder& operator=(KeyDecoder&& other) noexcept;

  /// The key for the next byte (0 to 255), or -1 when the byte is swallowed (the line feed of a
  /// carriage return and line feed pair).
  int decode(unsigned char byte);

  /// The next key read from fd (always the same fd for one decoder); kEndOfInput at the end of
  /// the input or when it cannot be read.
  int read_key(int fd);

 private:
  /// How the input is read: not yet known, a byte at a time, or in blocks from a regular file.
  enum class Reading { unknown, bytes, blocks };

  /// The next byte of fd, or -1 at its end.
  int next_byte(int fd);
  /// Reads the next block of a regular file; false at its end.
  bool fill_block(int fd);
  /// Whether the input is a shared regular file, read in blocks and given back.
  bool gives_back() const { return shared_ && reading_ == Reading::blocks; }
  /// Settles how fd is read, at its first read.
  void choose_reading(int fd);

  bool shared_ = true;
  bool after_carriage_return_ = false;
  Reading reading_ = Reading::unknown;
  off_t block_offset_ = 0;  ///< the file offset of block_[0]
  int next_ = 0;            ///< the first byte of block_ not decoded
  int end_ = 0;             ///< the bytes in block_
  std::array<unsigned char, 4096> block_{};
};

}  // namespace platform
