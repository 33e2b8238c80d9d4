// The soak: one process types 1,000,000 statements (or the count given as the argument) into
// VEXA on the headless back end, in a scratch directory on tmpfs. The mix holds every operation
// and waveform, the statement errors of every kind that needs no failing disk, the mode
// commands, and one SAVE or RESTORE in each 100 statements. Every 50,000 statements it prints the
// time they took and the resident memory; at the end the memory at the start and the end, each
// message seen with its count, and what the exception of a failing statement costs. The status is 1
// when memory grew.
//
//   build/bench/vexa_soak [STATEMENTS]

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "display/gsx_binding.h"
#include "display/line_editor.h"
#include "display/message_line.h"
#include "display/plotting.h"
#include "interp/errors.h"
#include "interp/evaluator.h"
#include "interp/main_loop.h"
#include "interp/tokenizer.h"
#include "interp/workspace.h"
#include "platform/gsx/gsx.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen_backend.h"
#include "platform/settings.h"
#include "platform/trace.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr long kDefaultStatements = 1'000'000;
constexpr long kReportEvery = 50'000;
/// The keys that pass the two title pages and the summary.
constexpr const char* kStartKeys = "\n\n\n";
/// Memory the run may gain after its first report: the C library's and the kernel's rounding.
constexpr long kAllowedGrowthKb = 256;

// The cycle of 100 statements; the last is the file command, RESTORE and SAVE in turn. The
// first RESTORE finds no files, so the read error comes once too. Only a screen is assigned:
// PRINT and PLOT give their refusals without writing a file.
constexpr auto kCycle = std::to_array<std::string_view>(
    {// operations and waveforms; a transform or AMP turns COMPLEX on, so COMPLEX OFF follows
     "A=SINX", "B=COSX+SIN2X*COS3X", "C=A-B/(2.5+RECT)", "A=GAUSS CONV LOREN", "B=A CORR EXPMX",
     "C=DERIV HEAVY", "A=INTEG SIGN", "B=SMOOTH NOISE", "C=FORCE(III+II)", "A=ABS(DEL0-NOTCH)",
     "B=TRUNC(9*SINX)", "C=SHIFT SIN4X", "A=MSHIFT COS5X", "B=MIRROR SINC3X", "C=SQRT ABS SIN9X",
     "A=LOG(2+COS8X)", "B=TEN SINC9X", "A=LN(1.5+SIN6X)", "B=EXP COS6X", "C=A**2-B**0.5",
     "IA=COS4X+SINC2X", "IB=SIN3X*SINC4X", "C=SINC5X+COS2X", "A=COS7X-SINC6X", "B=SIN5X+SINC7X",
     "C=COS9X*SINC8X", "A=SIN8X", "B", "IC", "IA", "A=((B+C))*(B-C)/3", "B=100*SINX", "C=B/100",
     "C=FT(A*SINCX)", "IC=IFT C", "A=AMP(FT X)", "B=RE(FT TRI)", "C=CONJ(FT SIN7X)", "COMPLEX OFF",
     "A", "C=SIN2X/(2+COS3X)", "B=((A))", "IB=B",
     // modes
     "COMPLEX ON", "C=FT SINX", "B=AMP C", "A=RE B", "C=A*B+C", "COMPLEX OFF", "FAST ON",
     "C=A CONV B", "FAST OFF", "SUPPRESS ON", "A=GAUSS", "SUPPRESS OFF", "DEBUG",
     // statement errors, each kind once
     "A=B/0", "A=LOG(X-X)", "A=LN(X-X)", "A=SQRT(0-1-RECT)", "A=EXP(800+X)", "A=B=C",
     "A=1+1+1+1+1+1+1+1+1+1+1", "A=$", "A=\xB0", "A=B+*C", "A=FOO", "A=EXP(0-800-X)", "A=2**B",
     "A=HT B", "B=IHT A", "COMPLEX", "FAST", "SUPPRESS", "A=B C", "3=A", "  ", "PRINT", "PLOT",
     "COMPLEX ON", "A=B**2", "A=B CONV C", "A=B CORR C", "A=ABS B", "A=SQRT B", "A=LOG B", "A=LN B",
     "A=EXP B", "A=TEN B", "A=DERIV B", "A=INTEG B", "A=B/(C-C)", "COMPLEX OFF", "FAST ON",
     "C=3000000000 CONV B", "FAST OFF", "A=SINX", "B=COSX", "C=GAUSS", "RESTORE"});
static_assert(kCycle.size() == 100, "one file command in each 100 statements");

/// The statement at position i of the run: the cycle's, with SAVE in every other file slot.
std::string_view statement_at(long i) {
  const std::string_view statement = kCycle[static_cast<std::size_t>(i % 100)];
  return statement == "RESTORE" && (i / 100) % 2 == 1 ? "SAVE" : statement;
}

/// The resident memory of this process in kB, from /proc/self/status.
long resident_kb() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status) != nullptr) {
    if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) break;
  }
  std::fclose(status);
  return kb;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

/// Each message a statement ended with, and how often; the texts are the program's own.
struct MessageCount {
  const char* message;
  long count;
};
std::array<MessageCount, 64> message_counts{};

void count_message(const char* message) {
  if (message == nullptr) message = "(a command ended the statement)";
  for (MessageCount& row : message_counts) {
    if (row.message == nullptr) row.message = message;
    if (std::strcmp(row.message, message) == 0) {
      ++row.count;
      return;
    }
  }
}

/// The keys of statements first to first + count, each ended by Enter, into the key file.
void type_statements(int keys, long first, long count, bool title_pages) {
  std::string text = title_pages ? kStartKeys : "";
  for (long i = first; i < first + count; ++i) {
    text += statement_at(i);
    text += '\n';
  }
  if (ftruncate(keys, 0) != 0 ||
      pwrite(keys, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()) ||
      lseek(keys, 0, SEEK_SET) != 0) {
    std::perror("soak: key file");
    std::exit(2);
  }
}

/// One statement as the main loop runs it, keeping the message the statement ended with.
bool run_statement_from_keys() {
  try {
    vexa::workspace.constant_table.in_use.fill(0);
    vexa::workspace.array_stack.in_use.fill(0);
    vexa::read_line(vexa::workspace.statement_buffer, vexa::workspace.history_lines);
    vexa::tokenize_line(vexa::workspace.statement_buffer, vexa::workspace.token_list);
    vexa::run_statement(vexa::workspace.token_list);
    vexa::plot_statement_result();
    return true;
  } catch (const vexa::StatementAbort& abort) {
    if (abort.beep) vexa::beep();
    if (abort.message != nullptr) vexa::show_message(abort.message);
    count_message(abort.message);
    return false;
  }
}

/// Throws what a failing statement throws, out of a function the compiler cannot see through.
[[gnu::noinline]] void fail_like_a_statement(const char* message) {
  vexa::fail_statement(message);
}

/// Nanoseconds one statement error costs in the C++ run-time: the exception's allocation, the
/// unwinding and the catch, without any of the program's work.
double exception_cost_ns() {
  constexpr long kThrows = 200'000;
  const Clock::time_point start = Clock::now();
  for (long i = 0; i < kThrows; ++i) {
    try {
      fail_like_a_statement("DIVIDE BY ZERO");
    } catch (const vexa::StatementAbort&) {
    }
  }
  return seconds_since(start) * 1e9 / kThrows;
}

/// The scratch directory on tmpfs with ASSIGN.SYS and vexa.dat: made at the start, removed with
/// all it holds at the end.
class SoakDirectory {
 public:
  SoakDirectory() {
    char name[] = "/dev/shm/vexa-soak-XXXXXX";
    if (mkdtemp(name) == nullptr) {
      std::perror("soak: /dev/shm");
      std::exit(2);
    }
    path_ = name;
    std::FILE* assign = std::fopen((path_ / "ASSIGN.SYS").c_str(), "wb");
    if (assign == nullptr) std::exit(2);
    std::fputs("01 IBMHERP3.SYS\r\n:EOA\r\n", assign);
    std::fclose(assign);
    fs::create_symlink(VEXA_BUILD_DIR "/vexa.dat", path_ / "vexa.dat");
    fs::current_path(path_);
  }
  ~SoakDirectory() {
    std::error_code ignored;
    fs::current_path("/", ignored);
    fs::remove_all(path_, ignored);
  }
  SoakDirectory(const SoakDirectory&) = delete;
  SoakDirectory& operator=(const SoakDirectory&) = delete;

 private:
  fs::path path_;
};

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  const long statements = argc > 1 ? std::atol(argv[1]) : kDefaultStatements;
  // The settings as vexa reads them (VEXA_SIMD chooses the path), without a trace or snapshot.
  platform::Settings settings = platform::settings_from_environment();
  settings.trace = {};
  settings.snapshot = {};
  platform::set_settings(std::move(settings));
  platform::reset_trace();

  SoakDirectory directory;
  const int keys = memfd_create("vexa-soak-keys", 0);
  std::FILE* console = std::fopen("/dev/null", "w");
  if (keys < 0 || console == nullptr) return 2;
  platform::install_screen_backend(
      std::make_unique<platform::HeadlessScreen>(keys, fileno(console)));

  long failed = 0;
  double failing_seconds = 0;
  double succeeding_seconds = 0;
  long start_kb = 0;
  long first_report_kb = 0;
  try {
    type_statements(keys, 0, std::min(statements, kReportEvery), true);
    vexa::start_up();
    start_kb = resident_kb();
    std::printf("start: %ld kB resident\n", start_kb);
    for (long done = 0; done < statements;) {
      const long count = std::min(kReportEvery, statements - done);
      if (done > 0) type_statements(keys, done, count, false);
      const Clock::time_point chunk = Clock::now();
      for (long i = 0; i < count; ++i) {
        const Clock::time_point one = Clock::now();
        const bool completed = run_statement_from_keys();
        (completed ? succeeding_seconds : failing_seconds) += seconds_since(one);
        failed += completed ? 0 : 1;
      }
      done += count;
      const long kb = resident_kb();
      if (first_report_kb == 0) first_report_kb = kb;
      std::printf("%8ld statements: %6.3f s for the last %ld, %ld kB resident\n", done,
                  seconds_since(chunk), count, kb);
    }
  } catch (const vexa::FatalError& fatal) {
    std::printf("soak: fatal error %s\n", fatal.message);
    return 2;
  } catch (const vexa::ProgramEnd& end) {
    std::printf("soak: the program ended (status %d); the key script is out of step\n", end.status);
    return 2;
  }
  vexa::close_workstation();
  platform::gsx_unload();
  platform::reset_screen_backend();
  vexa::workspace.program_data_file.reset();

  const long end_kb = resident_kb();
  std::printf("end: %ld kB resident (start %ld kB, after the first %ld: %ld kB)\n", end_kb,
              start_kb, kReportEvery, first_report_kb);
  std::printf("\nmessages the statements ended with:\n");
  for (const MessageCount& row : message_counts) {
    if (row.message != nullptr) std::printf("%9ld  %s\n", row.count, row.message);
  }
  const double cost_ns = exception_cost_ns();
  const double all_seconds = failing_seconds + succeeding_seconds;
  std::printf(
      "\n%ld of %ld statements ended early (each by one exception); a throw and catch "
      "costs %.0f ns, %.3f s in all: %.2f%% of the %.1f s the statements took\n",
      failed, statements, cost_ns, cost_ns * 1e-9 * failed,
      100.0 * cost_ns * 1e-9 * failed / all_seconds, all_seconds);
  const bool grew = end_kb - first_report_kb > kAllowedGrowthKb;
  std::printf("%s\n", grew ? "memory GREW" : "no growth");
  return grew ? 1 : 0;
}
