#pragma once
// Keys from a byte stream (standard input in headless use, a key script): one key a byte.

namespace platform {

/// Turns input bytes into DOS key codes: line feed and carriage return are Enter (13), a
/// carriage return followed by a line feed is one Enter, DEL (127) is backspace (8).
class KeyDecoder {
 public:
  /// The key for the next byte (0 to 255), or -1 when the byte is swallowed (the line feed of a
  /// carriage return and line feed pair).
  int decode(unsigned char byte);

  /// The next key read from fd, a byte at a time so that nothing past it is taken; kEndOfInput
  /// at the end of the input or when it cannot be read.
  int read_key(int fd);

 private:
  bool after_carriage_return_ = false;
};

}  // namespace platform
