#include "platform/pc/unread_input.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>

namespace platform {
namespace {

constexpr std::array<int, 4> kSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Read by the signal handler: atomics that are lock-free, so the handler sees each whole.
struct UnreadInput {
  std::atomic<int> fd{-1};
  std::atomic<off_t> offset{0};
  std::array<bool, kSignals.size()> installed{};
};
static_assert(std::atomic<off_t>::is_always_lock_free, "the handler reads the offset whole");

UnreadInput unread;

extern "C" void give_back_on_signal(int signal_number) {
  give_back_unread_input();
  // The handler was reset to the default on entry (SA_RESETHAND): the signal raised here is
  // delivered as soon as the handler returns, and ends the program as it asked.
  raise(signal_number);
}

void install_handlers() {
  struct sigaction action {};
  action.sa_handler = give_back_on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    // A signal ignored, or handled by another part of the program (the terminal's restore),
    // is left as it is.
    struct sigaction previous {};
    unread.installed[i] = sigaction(kSignals[i], nullptr, &previous) == 0 &&
                          previous.sa_handler == SIG_DFL &&
                          sigaction(kSignals[i], &action, nullptr) == 0;
  }
}

}  // namespace

void note_unread_input(int fd, off_t offset) {
  unread.offset.store(offset, std::memory_order_relaxed);
  if (unread.fd.load(std::memory_order_relaxed) == fd) return;
  unread.fd.store(fd);
  install_handlers();
}

void give_back_unread_input() noexcept {
  const int fd = unread.fd.load();
  if (fd >= 0) lseek(fd, unread.offset.load(), SEEK_SET);
}

void end_unread_input() noexcept {
  give_back_unread_input();
  unread.fd.store(-1);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (unread.installed[i]) std::signal(kSignals[i], SIG_DFL);
    unread.installed[i] = false;
  }
}

}  // namespace platform
