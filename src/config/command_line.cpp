#include "config/command_line.h"

#include <getopt.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "config/console.h"
#include "config/edition.h"

namespace vexa::config {
namespace {

constexpr const char* kProgramName = kDemoEdition ? "vexa-config-demo" : "vexa-config";

constexpr std::string_view kVersion =
    kDemoEdition ? "vexa-config-demo " CONFIG_VERSION "\n" : "vexa-config " CONFIG_VERSION "\n";

// Every line fits an 80-column terminal.
constexpr std::string_view kUsage =
    kDemoEdition ? "Usage: vexa-config-demo [OPTION]...\n"
                   "Configures the VEXA demo in a question-and-answer dialogue, its answers read\n"
                   "from standard input, and writes assign.sys into the current directory: run it\n"
                   "in the directory vexa is started in, or in $XDG_CONFIG_HOME/vexa (default\n"
                   "~/.config/vexa) to configure every directory.\n"
                   "\n"
                   "      --help     show this help and end\n"
                   "      --version  show the version and end\n"
                   "\n"
                   "The dialogue is described in vexa-config(1).\n"
                 : "Usage: vexa-config [OPTION]...\n"
                   "Configures VEXA in a question-and-answer dialogue, its answers read from\n"
                   "standard input, and writes assign.sys and runvexa.bat into the current\n"
                   "directory: run it in the directory vexa is started in, or in\n"
                   "$XDG_CONFIG_HOME/vexa (default ~/.config/vexa) to configure every directory.\n"
                   "\n"
                   "      --help     show this help and end\n"
                   "      --version  show the version and end\n"
                   "\n"
                   "The dialogue and its exit statuses are described in vexa-config(1).\n";

enum OptionCode : int { kHelp = 1, kVersionOption };

constexpr option kOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersionOption},
    {nullptr, 0, nullptr, 0},
};

constexpr int kUsageError = 2;

int usage_error() {
  std::fwrite(kUsage.data(), 1, kUsage.size(), stderr);
  return kUsageError;
}

}  // namespace

std::optional<int> read_command_line(int argc, char* argv[]) {
  // getopt_long names the program by argument zero in its messages: the installed name then
  // stands there, not the path it was started by. It may reorder the arguments, so a copy.
  std::string name = kProgramName;
  std::vector<char*> arguments(argv, argv + argc);
  if (arguments.empty()) return std::nullopt;
  arguments[0] = name.data();
  arguments.push_back(nullptr);
  for (;;) {
    switch (getopt_long(argc, arguments.data(), "", kOptions, nullptr)) {
      case -1:
        if (optind < argc) {
          std::fprintf(stderr, "%s: unexpected argument '%s'\n", kProgramName,
                       arguments[static_cast<std::size_t>(optind)]);
          return usage_error();
        }
        return std::nullopt;
      case kHelp:
        print(kUsage);
        return 0;
      case kVersionOption:
        print(kVersion);
        return 0;
      default:  // getopt_long has said what is wrong
        return usage_error();
    }
  }
}

}  // namespace vexa::config
