// The whole program as a process: start-up to the first key read and then EXIT, and the peak
// resident memory (VmHWM, the kernel's high-water mark of the process) of a statement's run on
// the headless back end and on the terminal (a pseudo-terminal of 100 x 40). The memory is a
// counter, VmHWM_kB; the time is the process's from spawn to reap. Beside them, the floor of this
// machine: a program that does nothing (/bin/true), started and reaped the same way.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_directory.h"

extern char** environ;

namespace {

constexpr const char* kPastStartUp = "\n\n\n";

// The environment of this process with the screen back end chosen and no trace or snapshot.
std::vector<std::string> run_environment(const std::string& screen) {
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (entry.rfind("GSX_", 0) == 0 || entry.rfind("TERM=", 0) == 0) continue;
    env.push_back(entry);
  }
  env.push_back("GSX_SCREEN=" + screen);
  env.push_back("TERM=xterm-256color");
  return env;
}

// A file of keys in the benchmark's directory.
std::string write_keys(const std::filesystem::path& directory, const std::string& keys) {
  const auto path = directory / "bench.keys";
  if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
    std::fwrite(keys.data(), 1, keys.size(), file);
    std::fclose(file);
  }
  return path.string();
}

// Starts program (vexa unless named) in directory with fd as its standard input and output (or
// the key file and /dev/null when fd is -1), and returns its pid, or -1.
pid_t spawn_vexa(const std::filesystem::path& directory, const std::string& keys, int fd,
                 const std::string& screen, std::string program = "") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (fd >= 0) {
    for (int target : {0, 1, 2}) posix_spawn_file_actions_adddup2(&actions, fd, target);
  } else {
    posix_spawn_file_actions_addopen(&actions, 0, keys.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  std::vector<std::string> env = run_environment(screen);
  std::vector<char*> envp;
  for (std::string& entry : env) envp.push_back(entry.data());
  envp.push_back(nullptr);
  if (program.empty()) program = (vexa::bench::build_tree() / "vexa").string();
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  // The child starts in the benchmark's directory: vexa works where it is started.
  const auto home = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  std::filesystem::current_path(home);
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

// Waits for pid and returns its peak resident memory in kilobytes (-1 when it failed).
long reap(pid_t pid) {
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
  return usage.ru_maxrss;
}

void BM_StartUpToExit(benchmark::State& state) {
  const auto directory = vexa::bench::prepare_directory("vexa-startup-bench");
  const std::string keys = write_keys(directory, std::string(kPastStartUp) + "EXIT\n");
  long peak = 0;
  for (auto _ : state) {
    peak = reap(spawn_vexa(directory, keys, -1, "headless"));
    if (peak < 0) {
      state.SkipWithError("vexa did not run to its end");
      return;
    }
  }
  state.counters["VmHWM_kB"] = static_cast<double>(peak);
}
BENCHMARK(BM_StartUpToExit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StartUpOfNothing(benchmark::State& state) {
  const auto directory = vexa::bench::prepare_directory("vexa-startup-bench");
  const std::string keys = write_keys(directory, "");
  for (auto _ : state) {
    if (reap(spawn_vexa(directory, keys, -1, "headless", "/bin/true")) < 0) {
      state.SkipWithError("/bin/true did not run");
      return;
    }
  }
}
BENCHMARK(BM_StartUpOfNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PeakMemoryHeadless(benchmark::State& state) {
  const auto directory = vexa::bench::prepare_directory("vexa-startup-bench");
  const std::string keys =
      write_keys(directory, std::string(kPastStartUp) + "A=NOISE\nC=FT(A*SINX)\nEXIT\n");
  long peak = 0;
  for (auto _ : state) peak = reap(spawn_vexa(directory, keys, -1, "headless"));
  if (peak < 0) state.SkipWithError("vexa did not run to its end");
  state.counters["VmHWM_kB"] = static_cast<double>(peak);
}
BENCHMARK(BM_PeakMemoryHeadless)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PeakMemoryTerminal(benchmark::State& state) {
  const auto directory = vexa::bench::prepare_directory("vexa-startup-bench");
  const std::string keys = std::string("\r\r\r") + "A=NOISE\rC=FT(A*SINX)\rEXIT\r";
  long peak = 0;
  for (auto _ : state) {
    int master = -1;
    int slave = -1;
    winsize size{};
    size.ws_col = 100;
    size.ws_row = 40;
    if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) {
      state.SkipWithError("no pseudo-terminal here");
      return;
    }
    const pid_t pid = spawn_vexa(directory, "", slave, "terminal");
    ::close(slave);
    if (::write(master, keys.data(), keys.size()) < 0) std::perror("typing");
    // Drain what the screen writes until the program has closed the terminal.
    char buffer[65536];
    for (;;) {
      pollfd fd{master, POLLIN, 0};
      if (poll(&fd, 1, 2000) <= 0 || ::read(master, buffer, sizeof buffer) <= 0) break;
    }
    peak = reap(pid);
    ::close(master);
  }
  if (peak < 0) state.SkipWithError("vexa did not run to its end");
  state.counters["VmHWM_kB"] = static_cast<double>(peak);
}
BENCHMARK(BM_PeakMemoryTerminal)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
