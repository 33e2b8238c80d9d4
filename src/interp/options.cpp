#include "interp/options.h"

#include <getopt.h>

#include <algorithm>
#include <array>

#include "platform/screen/screen_backends.h"
#include "platform/screen/terminal_graphics.h"

namespace vexa {
namespace {

constexpr const char* kProgramName = "vexa";

// An argument that names one of a table's rows, as the usage shows it: the rows' names joined
// by '|' ("terminal|window|headless"), made from the table when compiled.
template <const auto& rows>
constexpr std::size_t joined_names_size() {
  std::size_t size = 0;
  for (const auto& row : rows) size += row.name.size() + 1;  // its '|', or the last one's '\0'
  return size;
}
template <const auto& rows>
constexpr std::array<char, joined_names_size<rows>()> joined_names() {
  std::array<char, joined_names_size<rows>()> text{};
  std::size_t at = 0;
  for (const auto& row : rows) {
    if (at > 0) text[at++] = '|';
    for (char ch : row.name) text[at++] = ch;
  }
  return text;
}
constexpr auto kScreenArgument = joined_names<platform::kScreenBackends>();
constexpr auto kGraphicsArgument = joined_names<platform::kTerminalGraphics>();

/// The options, in the order the usage lists them.
enum class Option {
  help,
  version,
  screen,
  graphics,
  trace,
  snapshot,
  run,
  eval,
  strict,
  serve,
  keywords,
  install_kernel
};

struct OptionRow {
  Option option;
  const char* name;
  const char* argument;  // nullptr: the option takes none
  const char* help;      // its lines within the usage's 80 columns
  char letter = '\0';    // its short form; '\0' for none
};

constexpr std::array<OptionRow, 12> kOptionRows{{
    {Option::help, "help", nullptr, "show this help and end", 'h'},
    {Option::version, "version", nullptr, "show the name and version and end", 'V'},
    {Option::screen, "screen", kScreenArgument.data(),
     "the screen to draw on (instead of GSX_SCREEN)"},
    {Option::graphics, "graphics", kGraphicsArgument.data(),
     "how the terminal draws plots: sixel images,\nbraille dots, or auto: images where the "
     "terminal\nshows them, outside tmux and screen\n(VEXA_GRAPHICS)"},
    {Option::trace, "trace", "FILE", "trace graphics calls and keys to FILE (GSX_TRACE)"},
    {Option::snapshot, "snapshot", "FILE",
     "write the screen as a PNG image to FILE each time\nit closes (GSX_SNAPSHOT); - for "
     "standard output"},
    {Option::run, "run", "FILE",
     "take the statements from FILE (- for standard\ninput), past the title pages and the "
     "summary;\nheadless unless --screen is given"},
    {Option::eval, "eval", "TEXT",
     "run TEXT as one statement line, after --run's\nFILE; may be given again", 'e'},
    {Option::strict, "strict", nullptr, "end with status 1 at the first failed statement"},
    {Option::serve, "serve", nullptr,
     "serve a program: statement lines on standard\ninput, one JSON object a line on standard\n"
     "output (see vexa(1))"},
    {Option::keywords, "keywords", nullptr, "list the keywords with their help lines and end"},
    {Option::install_kernel, "install-kernel", nullptr,
     "install the Jupyter kernel for this user, in\nJupyter's data folder, and end"},
}};

// Each option's row stands at the option's place in the enumeration.
static_assert([] {
  for (std::size_t i = 0; i < kOptionRows.size(); ++i) {
    if (kOptionRows[i].option != static_cast<Option>(i)) return false;
  }
  return true;
}());

constexpr const OptionRow& row_of(Option option) {
  return kOptionRows[static_cast<std::size_t>(option)];
}

/// Where the help of each option starts in the usage.
constexpr std::size_t kHelpColumn = 30;

/// The exit status of a command line that cannot be run.
constexpr int kUsageStatus = 2;

// The usage lines of one option: its form, then its help from kHelpColumn, on a line of its own
// when the form reaches that far.
std::string usage_lines(const OptionRow& row) {
  std::string text = row.letter != '\0' ? std::string("  -") + row.letter + ", --" : "      --";
  text += row.name;
  if (row.argument != nullptr) text += std::string("=") + row.argument;
  const std::string indent(kHelpColumn, ' ');
  text = text.size() + 2 <= kHelpColumn ? text + indent.substr(text.size()) : text + "\n" + indent;
  for (const char* c = row.help; *c != '\0'; ++c)
    text += *c == '\n' ? "\n" + indent : std::string(1, *c);
  return text + "\n";
}

CommandLine refused(const std::string& problem) {
  CommandLine line;
  line.exit_status = kUsageStatus;
  line.err = std::string(kProgramName) + ": " + problem + "\n" + usage_text();
  return line;
}

// getopt_long's short options, made from kOptionRows: ':' first, so that a missing argument
// answers ':'.
std::string short_options() {
  std::string letters = ":";
  for (const OptionRow& row : kOptionRows) {
    if (row.letter == '\0') continue;
    letters += row.letter;
    if (row.argument != nullptr) letters += ':';
  }
  return letters;
}

// The option a short letter stands for; nullptr for a letter of none.
const OptionRow* row_of_letter(int letter) {
  for (const OptionRow& row : kOptionRows) {
    if (row.letter != '\0' && row.letter == letter) return &row;
  }
  return nullptr;
}

// Why a value cannot be taken, or "" when it can: an option that takes a value takes no empty
// one, and a statement line holds no line end (either byte of one ends a line of keys).
std::string refused_value(const OptionRow& row, const std::string& value) {
  const std::string option = std::string("option '--") + row.name + "'";
  if (row.option == Option::screen && platform::find_screen_backend(value) == nullptr) {
    return option + " takes " + platform::screen_backend_names(", ", " or ") + ", not '" + value +
           "'";
  }
  if (row.option == Option::graphics && platform::find_terminal_graphics(value) == nullptr) {
    return option + " takes sixel, braille or auto, not '" + value + "'";
  }
  if (value.empty()) return option + " requires a non-empty argument";
  if (row.option == Option::eval && value.find_first_of("\r\n") != std::string::npos) {
    return option + " takes one statement line: its argument holds a line end";
  }
  return "";
}

// getopt_long's table, made from kOptionRows: each option answers with its row's index + 1.
std::array<option, kOptionRows.size() + 1> long_options() {
  std::array<option, kOptionRows.size() + 1> table{};
  for (std::size_t i = 0; i < kOptionRows.size(); ++i) {
    table[i] = {kOptionRows[i].name,
                kOptionRows[i].argument != nullptr ? required_argument : no_argument, nullptr,
                static_cast<int>(i + 1)};
  }
  return table;
}

// The option getopt_long could not take, as it was written: a short option by its letter (the
// argument may hold several), a long one by its argument. Our own options answer with codes
// below the letters (a long option given an argument it does not take comes back so).
std::string offending(int argc, char** argv) {
  if (optopt > ' ') return std::string("-") + static_cast<char>(optopt);
  return optind - 1 < argc ? argv[optind - 1] : "";
}

// The option whose argument is missing, as it was written: "-e" for a short one (the argument
// may hold several letters), else the argument itself ("--trace").
std::string missing_argument(char** argv) {
  if (optopt > ' ') return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

}  // namespace

std::string usage_text() {
  std::string text = std::string("Usage: ") + kProgramName + " [OPTION]...\n";
  text += "The VEXA signal-processing calculator, working in the current directory.\n\n";
  for (const OptionRow& row : kOptionRows) text += usage_lines(row);
  text += "\nType HELP at VEXA's prompt for its commands; the manual is vexa(1).\n";
  return text;
}

CommandLine read_command_line(int argc, char** argv) {
  const auto table = long_options();
  const std::string letters = short_options();
  CommandLine line;
  optind = 0;  // a fresh scan, however often the line is read
  opterr = 0;  // the messages are ours
  for (;;) {
    int answer = getopt_long(argc, argv, letters.c_str(), table.data(), nullptr);
    if (answer == -1) break;
    if (const OptionRow* row = row_of_letter(answer)) {
      answer = static_cast<int>(row - kOptionRows.data()) + 1;
    }
    if (answer == '?' && optopt >= 1 && optopt <= static_cast<int>(kOptionRows.size())) {
      const OptionRow& row = kOptionRows[static_cast<std::size_t>(optopt - 1)];
      return refused(std::string("option '--") + row.name + "' doesn't allow an argument");
    }
    if (answer == '?') return refused("unrecognized option '" + offending(argc, argv) + "'");
    if (answer == ':')
      return refused("option '" + missing_argument(argv) + "' requires an argument");
    const OptionRow& row = kOptionRows[static_cast<std::size_t>(answer - 1)];
    const std::string value = optarg != nullptr ? optarg : "";
    if (row.argument != nullptr) {
      const std::string problem = refused_value(row, value);
      if (!problem.empty()) return refused(problem);
    }
    switch (row.option) {
      case Option::help:
        line.out = usage_text();
        line.exit_status = 0;
        return line;
      case Option::version:
        line.out = std::string(kProgramName) + " " + VEXA_VERSION + "\n";
        line.exit_status = 0;
        return line;
      case Option::screen:
        line.options.screen = value;
        break;
      case Option::graphics:
        line.options.graphics = value;
        break;
      case Option::trace:
        line.options.trace = value;
        break;
      case Option::snapshot:
        line.options.snapshot = value;
        break;
      case Option::run:
        line.options.run = value;
        break;
      case Option::eval:
        line.options.eval.push_back(value);
        break;
      case Option::strict:
        line.options.strict = true;
        break;
      case Option::serve:
        line.options.serve = true;
        break;
      case Option::keywords:
        line.options.keywords = true;
        break;
      case Option::install_kernel:
        line.options.install_kernel = true;
        break;
    }
  }
  if (optind < argc) return refused(std::string("unexpected argument '") + argv[optind] + "'");
  const Options& options = line.options;
  if (options.serve && (options.scripted() || options.strict || !options.screen.empty() ||
                        options.snapshot == "-")) {
    return refused(
        "option '--serve' takes its statements from standard input and writes only its objects "
        "there: it takes no --run, -e, --strict, --screen or --snapshot=-");
  }
  return line;
}

platform::Settings apply_options(const Options& options, platform::Settings settings) {
  const auto put = [](platform::NamedSetting& setting, const std::string& value, Option by) {
    if (!value.empty()) setting = {value, "--" + std::string(row_of(by).name)};
  };
  if (options.serve) {
    put(settings.screen, std::string(platform::kHeadlessBackend), Option::serve);
    settings.keep_screen_picture = true;
  }
  // A script runs without a screen unless one is asked for.
  if (options.screen.empty() && options.scripted()) {
    put(settings.screen, std::string(platform::kHeadlessBackend),
        options.run.empty() ? Option::eval : Option::run);
  }
  put(settings.screen, options.screen, Option::screen);
  put(settings.graphics, options.graphics, Option::graphics);
  put(settings.trace, options.trace, Option::trace);
  put(settings.snapshot, options.snapshot, Option::snapshot);
  return settings;
}

}  // namespace vexa
