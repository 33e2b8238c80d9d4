#include "platform/pc/key_decoder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/pc/keyboard.h"
#include "platform/pc/unread_input.h"

namespace platform {

KeyDecoder::~KeyDecoder() {
  if (gives_back()) end_unread_input();
}

KeyDecoder::KeyDecoder(KeyDecoder&& other) noexcept
    : shared_(other.shared_),
      after_carriage_return_(other.after_carriage_return_),
      reading_(std::exchange(other.reading_, Reading::unknown)),
      block_offset_(other.block_offset_),
      next_(other.next_),
      end_(other.end_),
      block_(other.block_) {}

KeyDecoder& KeyDecoder::operator=(KeyDecoder&& other) noexcept {
  if (this == &other) return *this;
  if (gives_back()) end_unread_input();
  shared_ = other.shared_;
  after_carriage_return_ = other.after_carriage_return_;
  reading_ = std::exchange(other.reading_, Reading::unknown);
  block_offset_ = other.block_offset_;
  next_ = other.next_;
  end_ = other.end_;
  block_ = other.block_;
  return *this;
}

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

void KeyDecoder::choose_reading(int fd) {
  // Only a regular file can be given back what was read past the last key: a pipe or a
  // terminal keeps its bytes for whoever reads next only if they are never taken.
  struct stat status {};
  reading_ = Reading::bytes;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return;
  block_offset_ = lseek(fd, 0, SEEK_CUR);
  if (block_offset_ < 0) return;
  reading_ = Reading::blocks;
  if (shared_) note_unread_input(fd, block_offset_);
}

bool KeyDecoder::fill_block(int fd) {
  for (;;) {
    ssize_t n = ::read(fd, block_.data(), block_.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    block_offset_ += end_;
    next_ = 0;
    end_ = static_cast<int>(n);
    return true;
  }
}

int KeyDecoder::next_byte(int fd) {
  if (reading_ == Reading::unknown) choose_reading(fd);
  if (reading_ == Reading::blocks) {
    if (next_ == end_ && !fill_block(fd)) return -1;
    return block_[next_++];
  }
  for (;;) {
    unsigned char byte = 0;
    ssize_t n = ::read(fd, &byte, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return -1;
    return byte;
  }
}

int KeyDecoder::read_key(int fd) {
  for (;;) {
    int byte = next_byte(fd);
    if (byte < 0) return kEndOfInput;
    int key = decode(static_cast<unsigned char>(byte));
    if (key < 0) continue;
    // Whatever ends the program after this key gives the file back from the byte after it.
    if (gives_back()) note_unread_input(fd, block_offset_ + next_);
    return key;
  }
}

}  // namespace platform
