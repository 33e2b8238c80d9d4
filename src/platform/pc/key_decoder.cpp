#include "platform/pc/key_decoder.h"

#include <unistd.h>

#include <cerrno>

#include "platform/pc/keyboard.h"

namespace platform {

int KeyDecoder::decode(unsigned char byte) {
  // The Enter of a carriage return is delivered at once; the line feed that may follow is
  // dropped when it comes, so no byte is read ahead of the key being delivered.
  bool pair = after_carriage_return_ && byte == kLineFeed;
  after_carriage_return_ = byte == kCarriageReturn;
  if (pair) return -1;
  if (byte == kLineFeed || byte == kCarriageReturn) return kEnter;
  if (byte == kDelete) return kBackspace;
  return byte;
}

int KeyDecoder::read_key(int fd) {
  for (;;) {
    unsigned char byte = 0;
    ssize_t n = ::read(fd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return kEndOfInput;
    int key = decode(byte);
    if (key >= 0) return key;
  }
}

}  // namespace platform
