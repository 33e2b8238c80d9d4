// The terminal screen at 200 x 60 cells: one statement from its keys typed to its curve drawn,
// and keys that only edit the input row. The keys go into a pseudo-terminal, the statement is
// read, run and plotted, and the changed cells are written out to the terminal (drained on the
// other side by a thread).

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "interp/main_loop.h"
#include "interp/workspace.h"
#include "platform/gsx/gsx.h"
#include "platform/screen/terminal_screen.h"
#include "platform/screen_backend.h"

namespace {

// A pseudo-terminal of 200 x 60 whose output is read and dropped as it comes.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    winsize size{};
    size.ws_col = 200;
    size.ws_row = 60;
    if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
    in_ = fdopen(dup(slave_), "r");
    out_ = fdopen(dup(slave_), "w");
    drain_ = std::thread([this] {
      char buffer[65536];
      while (!stop_) {
        pollfd fd{master_, POLLIN, 0};
        if (poll(&fd, 1, 20) > 0 && read(master_, buffer, sizeof buffer) < 0) return;
      }
    });
  }
  ~PseudoTerminal() {
    stop_ = true;
    if (drain_.joinable()) drain_.join();
    if (in_ != nullptr) std::fclose(in_);
    if (out_ != nullptr) std::fclose(out_);
    close(slave_);
    close(master_);
  }
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;

  bool ok() const { return in_ != nullptr && out_ != nullptr; }
  std::FILE* in() const { return in_; }
  std::FILE* out() const { return out_; }
  /// Types keys: they wait in the terminal's input.
  void type(const std::string& keys) const {
    if (write(master_, keys.data(), keys.size()) < 0) std::perror("typing");
  }

 private:
  int master_ = -1;
  int slave_ = -1;
  std::FILE* in_ = nullptr;
  std::FILE* out_ = nullptr;
  std::atomic<bool> stop_ = false;
  std::thread drain_;
};

// A working directory with vexa.dat (built beside this program) and a Hercules screen.
std::filesystem::path prepare_directory() {
  auto directory = std::filesystem::temp_directory_path() / "vexa-terminal-bench";
  std::filesystem::create_directories(directory);
  // vexa.dat is built at the top of the build tree, beside or above this program.
  auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  auto built = std::filesystem::exists(here / "vexa.dat") ? here / "vexa.dat"
                                                          : here.parent_path() / "vexa.dat";
  std::filesystem::remove(directory / "vexa.dat");
  std::filesystem::create_symlink(built, directory / "vexa.dat");
  std::FILE* assign = std::fopen((directory / "ASSIGN.SYS").c_str(), "wb");
  if (assign != nullptr) {
    std::fputs("01 IBMHERP3.SYS\r\n:EOA", assign);
    std::fclose(assign);
  }
  return directory;
}

// Runs the statements given, one an iteration in turn, on a terminal screen of 200 x 60.
template <std::size_t N>
void run_on_terminal(benchmark::State& state, const std::string (&statements)[N]) {
  std::setlocale(LC_ALL, "C.UTF-8");
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(prepare_directory());
  PseudoTerminal terminal;
  auto screen = terminal.ok() ? platform::TerminalScreen::start(terminal.in(), terminal.out(),
                                                                "xterm-256color")
                              : nullptr;
  if (!screen) {
    state.SkipWithError("no pseudo-terminal or no curses here");
    std::filesystem::current_path(home);
    return;
  }
  platform::TerminalScreen& shown = *screen;
  platform::install_screen_backend(std::move(screen));
  terminal.type("\r\r\r");  // the title pages and the opening summary
  vexa::start_up();
  std::size_t next = 0;
  for (auto _ : state) {
    terminal.type(statements[next]);
    next = (next + 1) % N;
    vexa::run_one_statement();
    shown.show();
  }
  platform::gsx_unload();
  platform::reset_screen_backend();
  vexa::workspace.program_data_file.reset();
  std::filesystem::current_path(home);
}

// Keys that only edit the input row: eight typed and rubbed out, then a command that draws
// nothing (DEBUG). The rate is of keys.
void BM_KeyTypedToShown(benchmark::State& state) {
  const std::string keys[] = {
      "ABCDEFGH\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f"
      "DEBUG\r"};
  run_on_terminal(state, keys);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys[0].size()));
}
BENCHMARK(BM_KeyTypedToShown)->Unit(benchmark::kMicrosecond);

void BM_StatementTypedToDrawn(benchmark::State& state) {
  const std::string statements[] = {"A=SIN2X\r", "A=COS3X\r"};
  run_on_terminal(state, statements);
}
BENCHMARK(BM_StatementTypedToDrawn)->Unit(benchmark::kMicrosecond);

}  // namespace
