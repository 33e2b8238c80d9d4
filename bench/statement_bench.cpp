// One statement end to end through the headless back end: C=FT(A*SINX) typed (its keys read as
// a script's are, from a regular file or from a pipe), tokenized, checked, computed and plotted
// into the graphics layer. No trace, no snapshot: what a script run costs a statement.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "bench_directory.h"
#include "interp/main_loop.h"
#include "interp/workspace.h"
#include "platform/gsx/gsx.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen_backend.h"
#include "platform/settings.h"

namespace {

constexpr const char* kStatement = "C=FT(A*SINX)\n";
constexpr const char* kStartKeys = "\n\n\nA=NOISE\n";  // past the title pages; A a noise
constexpr int kStatementsInFile = 10000;

// A run of vexa's start-up on a headless back end reading keys from in_fd, ended at the end.
class HeadlessRun {
 public:
  HeadlessRun(int in_fd) : home_(std::filesystem::current_path()) {
    std::filesystem::current_path(vexa::bench::prepare_directory("vexa-statement-bench"));
    platform::Settings settings = platform::settings();
    settings.trace = {};
    settings.snapshot = {};
    platform::set_settings(std::move(settings));
    null_fd_ = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    platform::install_screen_backend(std::make_unique<platform::HeadlessScreen>(in_fd, null_fd_));
    vexa::start_up();
    vexa::run_one_statement();  // A=NOISE
  }
  ~HeadlessRun() {
    platform::gsx_unload();
    platform::reset_screen_backend();
    vexa::workspace.program_data_file.reset();
    ::close(null_fd_);
    std::filesystem::current_path(home_);
  }
  HeadlessRun(const HeadlessRun&) = delete;
  HeadlessRun& operator=(const HeadlessRun&) = delete;

 private:
  std::filesystem::path home_;
  int null_fd_ = -1;
};

void BM_StatementFromRegularFile(benchmark::State& state) {
  // The keys of many statements in a file, read in blocks; the file is wound back to its
  // statements whenever they have all been taken.
  const auto keys = std::filesystem::temp_directory_path() / "vexa-statement-bench.keys";
  std::string text = kStartKeys;
  for (int i = 0; i < kStatementsInFile; ++i) text += kStatement;
  if (std::FILE* file = std::fopen(keys.c_str(), "wb")) {
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  const int fd = ::open(keys.c_str(), O_RDONLY | O_CLOEXEC);
  std::filesystem::remove(keys);
  if (fd < 0) {
    state.SkipWithError("cannot write the keys");
    return;
  }
  {
    HeadlessRun run(fd);
    int left = kStatementsInFile;
    for (auto _ : state) {
      vexa::run_one_statement();
      if (--left == 0) {
        ::lseek(fd, static_cast<off_t>(std::string(kStartKeys).size()), SEEK_SET);
        left = kStatementsInFile;
      }
    }
  }
  ::close(fd);
}
BENCHMARK(BM_StatementFromRegularFile)->Unit(benchmark::kMicrosecond);

void BM_StatementFromPipe(benchmark::State& state) {
  // A pipe is read a byte at a time: a read() a key.
  int fds[2];
  if (::pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  const std::string statement = kStatement;
  if (::write(fds[1], kStartKeys, std::string(kStartKeys).size()) < 0) std::perror("typing");
  {
    HeadlessRun run(fds[0]);
    for (auto _ : state) {
      if (::write(fds[1], statement.data(), statement.size()) < 0) std::perror("typing");
      vexa::run_one_statement();
    }
  }
  ::close(fds[0]);
  ::close(fds[1]);
}
BENCHMARK(BM_StatementFromPipe)->Unit(benchmark::kMicrosecond);

}  // namespace
