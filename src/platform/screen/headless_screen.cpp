#include "platform/screen/headless_screen.h"

#include "platform/pc/keyboard.h"
#include "platform/write_all.h"

namespace platform {

int HeadlessScreen::read_key() {
  return decoder_.read_key(in_fd_);
}

void HeadlessScreen::console_write(std::string_view text) {
  // When this fails the console is gone: nothing else can be told.
  write_all(out_fd_, text);
}

}  // namespace platform
