// The window screen under a real X display (Xvfb in bench/compare-window.py): the keys of
// terminal_bench.cpp, typed into the window as SDL events, one statement from its keys to its
// curve shown, and keys that only edit the input row. The time is the CPU time of the whole
// process (SDL, cairo and the X client included), not of one thread; the display's own work, in
// the X server, is not counted, as the terminal's is not. VmHWM_kB is this process's peak
// resident memory after the run: run the benchmark alone for the window's figure.

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_directory.h"
#include "interp/main_loop.h"
#include "interp/workspace.h"
#include "platform/gsx/gsx.h"
#include "platform/screen/window_screen.h"
#include "platform/screen_backend.h"

namespace {

// A key pressed and let go, as the window receives it: printable ones bring their text too.
void press(char key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  switch (key) {
    case '\r':
      event.key.keysym.sym = SDLK_RETURN;
      break;
    case '\x7f':
      event.key.keysym.sym = SDLK_BACKSPACE;
      break;
    default:
      event.key.keysym.sym = key >= 'A' && key <= 'Z' ? key - 'A' + 'a' : key;
  }
  SDL_PushEvent(&event);
  if (key >= ' ' && key < '\x7f') {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.text[0] = key;
    SDL_PushEvent(&text);
  }
  event.type = SDL_KEYUP;
  SDL_PushEvent(&event);
}

void type(const std::string& keys) {
  for (char key : keys) press(key);
}

// The peak resident memory of this process in kilobytes, or -1.
double peak_kilobytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + std::strlen("VmHWM:"));
  }
  return -1;
}

// Runs the statements given, one an iteration in turn, in a window on the display.
template <std::size_t N>
void run_in_window(benchmark::State& state, const std::string (&statements)[N]) {
  if (std::getenv("DISPLAY") == nullptr) {
    state.SkipWithError("no X display (bench/compare-window.py starts Xvfb)");
    return;
  }
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(vexa::bench::prepare_directory("vexa-window-bench"));
  auto screen = platform::WindowScreen::start();
  if (!screen) {
    state.SkipWithError("the window cannot open");
    std::filesystem::current_path(home);
    return;
  }
  platform::WindowScreen& shown = *screen;
  platform::install_screen_backend(std::move(screen));
  type("\r\r\r");  // the title pages and the opening summary
  vexa::start_up();
  std::size_t next = 0;
  for (auto _ : state) {
    type(statements[next]);
    next = (next + 1) % N;
    vexa::run_one_statement();
    shown.show();
  }
  state.counters["VmHWM_kB"] = peak_kilobytes();
  platform::gsx_unload();
  platform::reset_screen_backend();
  vexa::workspace.program_data_file.reset();
  std::filesystem::current_path(home);
}

// The keys of BM_KeyTypedToShown: eight typed and rubbed out, then DEBUG. The rate is of keys.
void BM_WindowKeyTypedToShown(benchmark::State& state) {
  const std::string keys[] = {
      "ABCDEFGH\x7f\x7f\x7f\x7f\x7f\x7f\x7f\x7f"
      "DEBUG\r"};
  run_in_window(state, keys);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(keys[0].size()));
}
BENCHMARK(BM_WindowKeyTypedToShown)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The statements of BM_StatementTypedToDrawn.
void BM_WindowStatementTypedToDrawn(benchmark::State& state) {
  const std::string statements[] = {"A=SIN2X\r", "A=COS3X\r"};
  run_in_window(state, statements);
}
BENCHMARK(BM_WindowStatementTypedToDrawn)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
