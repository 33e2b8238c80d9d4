// VEXA, the interactive signal-processing calculator. It works in the directory it is started
// in; its options are in interp/options.h, where it finds vexa.dat and ASSIGN.SYS in
// platform/pc/search_folders.h.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <string>

#include "interp/main_loop.h"
#include "interp/options.h"
#include "interp/output_paths.h"
#include "platform/pc/keyboard.h"
#include "platform/settings.h"
#include "platform/write_signals.h"

namespace {

// The key script of --run, open for the whole run.
class KeyScript {
 public:
  explicit KeyScript(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  KeyScript(const KeyScript&) = delete;
  KeyScript& operator=(const KeyScript&) = delete;
  ~KeyScript() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

int run(const vexa::Options& options) {
  // VEXA's variables are read here, once, and the options win over them.
  platform::set_settings(vexa::apply_options(options, platform::settings_from_environment()));
  if (const auto refused = vexa::refused_output(platform::settings(), options.run)) {
    std::fputs(refused->c_str(), stderr);
    return vexa::kRefusedOutputStatus;
  }
  const vexa::RunMode mode{!options.run.empty(), options.strict};
  if (!mode.scripted) return vexa::run_vexa(mode);
  KeyScript script(options.run);
  if (script.fd() < 0) {
    std::fprintf(stderr, "vexa: cannot read %s: %s\n", options.run.c_str(), std::strerror(errno));
    return 1;
  }
  platform::read_keys_from(script.fd());
  return vexa::run_vexa(mode);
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
