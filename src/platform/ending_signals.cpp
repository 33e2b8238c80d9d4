#include "platform/ending_signals.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr std::array<int, 5> kEndingSignals{SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGABRT};

// A SAVE's six temporaries, the printer's or the plotter's two and a snapshot's can be under way
// at once.
constexpr int kWatchedPaths = 10;

// One watched path. The handler reads a slot only while in_use is set, which is set after the
// path is copied and cleared before the slot is reused.
struct WatchedPath {
  volatile std::sig_atomic_t in_use = 0;
  char path[PATH_MAX] = {};
};

struct EndingSignalState {
  std::array<WatchedPath, kWatchedPaths> watched{};
  void (*volatile restore_terminal)() = nullptr;
  int holders = 0;
  std::array<struct sigaction, kEndingSignals.size()> previous{};
  std::array<bool, kEndingSignals.size()> installed{};
};

EndingSignalState state;

extern "C" void end_on_signal(int signal_number) {
  for (WatchedPath& slot : state.watched) {
    if (slot.in_use) unlink(slot.path);
  }
  if (void (*restore)() = state.restore_terminal) restore();
  // A handler that was there before (the one that gives keys read ahead back to their file)
  // has its say too.
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    const struct sigaction& before = state.previous[i];
    if (kEndingSignals[i] != signal_number || !state.installed[i]) continue;
    if ((before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler != SIG_DFL &&
        before.sa_handler != SIG_IGN) {
      before.sa_handler(signal_number);
    }
  }
  // The handler was reset to the default on entry (SA_RESETHAND): the signal raised here is
  // delivered as soon as the handler returns, and ends the program.
  raise(signal_number);
}

void install() {
  struct sigaction action {};
  action.sa_handler = end_on_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    state.installed[i] = sigaction(kEndingSignals[i], nullptr, &state.previous[i]) == 0 &&
                         state.previous[i].sa_handler != SIG_IGN &&
                         sigaction(kEndingSignals[i], &action, nullptr) == 0;
  }
}

void put_back() {
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    if (state.installed[i]) sigaction(kEndingSignals[i], &state.previous[i], nullptr);
    state.installed[i] = false;
  }
}

}  // namespace

EndingSignalHandlers::EndingSignalHandlers() {
  if (state.holders++ == 0) install();
}

EndingSignalHandlers::~EndingSignalHandlers() {
  if (--state.holders == 0) put_back();
}

EndingSignalsHeld::EndingSignalsHeld() {
  sigset_t ending;
  sigemptyset(&ending);
  for (int signal_number : kEndingSignals) sigaddset(&ending, signal_number);
  sigprocmask(SIG_BLOCK, &ending, &previous_);
}

EndingSignalsHeld::~EndingSignalsHeld() {
  sigprocmask(SIG_SETMASK, &previous_, nullptr);
}

RemovedOnSignal::RemovedOnSignal(const char* path) {
  std::size_t length = std::strlen(path);
  if (length >= PATH_MAX) return;
  for (int i = 0; i < kWatchedPaths; ++i) {
    WatchedPath& slot = state.watched[static_cast<std::size_t>(i)];
    if (slot.in_use) continue;
    std::memcpy(slot.path, path, length + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    slot.in_use = 1;
    slot_ = i;
    if (state.holders++ == 0) install();
    return;
  }
}

RemovedOnSignal::RemovedOnSignal(RemovedOnSignal&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)) {}

RemovedOnSignal& RemovedOnSignal::operator=(RemovedOnSignal&& other) noexcept {
  if (this != &other) {
    release();
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void RemovedOnSignal::release() noexcept {
  if (slot_ < 0) return;
  state.watched[static_cast<std::size_t>(slot_)].in_use = 0;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  slot_ = -1;
  if (--state.holders == 0) put_back();
}

void set_terminal_restore(void (*restore)()) {
  state.restore_terminal = restore;
}

}  // namespace platform
