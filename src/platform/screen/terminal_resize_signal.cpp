#include "platform/screen/terminal_resize_signal.h"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t resized = 0;
struct sigaction previous {};

extern "C" void note_resize(int signal_number, siginfo_t* info, void* context) {
  resized = 1;
  if ((previous.sa_flags & SA_SIGINFO) != 0) {
    if (previous.sa_sigaction != nullptr) previous.sa_sigaction(signal_number, info, context);
  } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
             previous.sa_handler != nullptr) {
    previous.sa_handler(signal_number);
  }
}

}  // namespace

TerminalResizeSignal::TerminalResizeSignal() {
  resized = 0;
  struct sigaction action {};
  action.sa_sigaction = note_resize;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;  // no SA_RESTART: a waiting read ends
  installed_ = sigaction(SIGWINCH, &action, &previous) == 0;
}

TerminalResizeSignal::~TerminalResizeSignal() {
  if (installed_) sigaction(SIGWINCH, &previous, nullptr);
}

bool TerminalResizeSignal::take() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace platform
