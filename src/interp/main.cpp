// VEXA, the interactive signal-processing calculator. It works in the directory it is started
// in; its options are in interp/options.h, where it finds vexa.dat and ASSIGN.SYS in
// platform/pc/search_folders.h.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "interp/kernel_install.h"
#include "interp/keyword_listing.h"
#include "interp/main_loop.h"
#include "interp/options.h"
#include "interp/output_paths.h"
#include "interp/serve.h"
#include "platform/pc/keyboard.h"
#include "platform/screen/screen_backends.h"
#include "platform/settings.h"
#include "platform/write_signals.h"

namespace {

// The file of --run, open for the whole run; "-" is standard input, which stays open.
class RunFile {
 public:
  explicit RunFile(const std::string& path)
      : fd_(path == kStandardInput ? 0 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC)),
        owned_(path != kStandardInput) {
    // A directory opens, but holds no keys: it is refused as a file that cannot be read.
    struct stat status {};
    if (fd_ >= 0 && fstat(fd_, &status) == 0 && S_ISDIR(status.st_mode)) {
      close_owned();
      errno = EISDIR;
    }
  }
  RunFile(const RunFile&) = delete;
  RunFile& operator=(const RunFile&) = delete;
  ~RunFile() { close_owned(); }
  int fd() const { return fd_; }
  /// Whether other programs may read the input after this one (standard input).
  bool shared() const { return !owned_; }

  static constexpr const char* kStandardInput = "-";

 private:
  void close_owned() {
    if (fd_ >= 0 && owned_) ::close(fd_);
    if (owned_) fd_ = -1;
  }
  int fd_;
  bool owned_;
};

// The -e options' name in messages, where their lines are counted from 1.
constexpr const char* kEvalName = "-e";

// --keywords: the listing on standard output, or why it cannot be made.
int list_keywords() {
  std::string error;
  const std::string listing = vexa::keyword_listing(error);
  if (listing.empty()) {
    std::fprintf(stderr, "vexa: %s\n", error.c_str());
    return 1;
  }
  std::fputs(listing.c_str(), stdout);
  return 0;
}

int run(const vexa::Options& options) {
  // VEXA's variables are read here, once, and the options win over them.
  platform::set_settings(vexa::apply_options(options, platform::settings_from_environment()));
  if (options.keywords) return list_keywords();
  if (options.install_kernel) return vexa::install_kernel();
  // A trace or snapshot never replaces an input of the run (standard input stands for --run=-).
  const std::string run_file = options.run == "-" ? "" : options.run;
  if (const auto refused = vexa::refused_output(platform::settings(), run_file)) {
    std::fputs(refused->c_str(), stderr);
    return vexa::kRefusedOutputStatus;
  }
  // An installation runs at once: the default ASSIGN.SYS is written where none is found, before
  // the screen starts, except for keys piped to a headless run, whose missing-file page the
  // tests rely on.
  const bool piped = !options.scripted() && platform::headless_chosen(platform::settings().screen);
  // The interface's lines are a script's, under a script's rules.
  if (options.serve) return vexa::serve({true, false, true});
  const vexa::RunMode mode{options.scripted(), options.strict, !piped};
  if (!mode.scripted) return vexa::run_vexa(mode);
  platform::ScriptInput script;
  std::optional<RunFile> file;
  if (!options.run.empty()) {
    file.emplace(options.run);
    if (file->fd() < 0) {
      std::fprintf(stderr, "vexa: cannot read %s: %s\n", options.run.c_str(), std::strerror(errno));
      return 1;
    }
    script.add_file(options.run, file->fd(), file->shared());
  }
  for (std::size_t i = 0; i < options.eval.size(); ++i) {
    script.add_line(kEvalName, static_cast<int>(i + 1), options.eval[i]);
  }
  platform::read_keys_from(std::move(script));
  const int status = vexa::run_vexa(mode);
  platform::read_keys_from_screen();  // before the file closes
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The locale decides whether the terminal can draw braille (its character set) and the
  // language of the system's error texts; numbers are always written and read with a decimal
  // point. Only those two parts are taken from the environment: each part costs the start a
  // file to open and read, and no other part is ever consulted.
  std::setlocale(LC_CTYPE, "");
  std::setlocale(LC_MESSAGES, "");
  const vexa::CommandLine line = vexa::read_command_line(argc, argv);
  if (line.exit_status) {
    std::fputs(line.out.c_str(), stdout);
    std::fputs(line.err.c_str(), stderr);
    return *line.exit_status;
  }
  // A write past the size limit, or to a pipe nothing reads, fails as a write instead of
  // ending the program: every writer reports it, and a closed output ends the run as SIGPIPE
  // would, its unread keys given back.
  platform::ignore_write_signals();
  const int status = run(line.options);
  return platform::standard_output_closed() ? platform::kClosedOutputStatus : status;
}
