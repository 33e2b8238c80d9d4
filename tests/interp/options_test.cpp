// The command line: the options taken, the ends at once, and the options put over the settings
// the variables gave.

#include "interp/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vexa {
namespace {

CommandLine read(std::vector<std::string> args) {
  args.insert(args.begin(), "vexa");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return read_command_line(static_cast<int>(args.size()), argv.data());
}

TEST(Options, TakenInEitherFormAndInAnyOrder) {
  struct Case {
    std::vector<std::string> args;
    Options expected;
  };
  const Case cases[] = {
      {{}, {}},
      {{"--screen=window"}, {.screen = "window"}},
      {{"--screen", "headless"}, {.screen = "headless"}},
      {{"--trace=t.txt", "--snapshot", "s.png"}, {.trace = "t.txt", .snapshot = "s.png"}},
      {{"--strict", "--run=figure.keys"}, {.run = "figure.keys", .strict = true}},
      {{"--scr=terminal", "--str"}, {.screen = "terminal", .strict = true}},  // unique prefixes
      {{"--screen=window", "--screen=headless"}, {.screen = "headless"}},     // the last wins
      {{"--graphics=sixel"}, {.graphics = "sixel"}},
      {{"--graphics", "braille"}, {.graphics = "braille"}},
      {{"-e", "A=SINX", "--eval=B=A", "-eC=B", "--run=-"},
       {.run = "-", .eval = {"A=SINX", "B=A", "C=B"}}},  // in the order given
      {{"-e", "--strict"}, {.eval = {"--strict"}}},      // an option's argument, whatever it reads
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    const CommandLine line = read(c.args);
    EXPECT_EQ(line.exit_status, std::nullopt);
    EXPECT_EQ(line.options.screen, c.expected.screen);
    EXPECT_EQ(line.options.graphics, c.expected.graphics);
    EXPECT_EQ(line.options.trace, c.expected.trace);
    EXPECT_EQ(line.options.snapshot, c.expected.snapshot);
    EXPECT_EQ(line.options.run, c.expected.run);
    EXPECT_EQ(line.options.eval, c.expected.eval);
    EXPECT_EQ(line.options.strict, c.expected.strict);
  }
}

TEST(Options, EndAtOnceWithTheirStatusAndText) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string out;
    std::string err;  // its first line
  };
  const Case cases[] = {
      {{"--help"}, 0, usage_text(), ""},
      {{"--strict", "--help", "--bogus"}, 0, usage_text(), ""},  // read from the left
      {{"--version"}, 0, "vexa " VEXA_VERSION "\n", ""},
      {{"--ver"}, 0, "vexa " VEXA_VERSION "\n", ""},
      {{"--s"}, 2, "", "vexa: unrecognized option '--s'"},  // --screen or --snapshot or --strict
      {{"-h"}, 0, usage_text(), ""},
      {{"-V"}, 0, "vexa " VEXA_VERSION "\n", ""},
      {{"-x"}, 2, "", "vexa: unrecognized option '-x'"},
      {{"-e"}, 2, "", "vexa: option '-e' requires an argument"},
      {{"--eval"}, 2, "", "vexa: option '--eval' requires an argument"},
      {{"-e", "A=SINX\nB=A"},
       2,
       "",
       "vexa: option '--eval' takes one statement line: its argument holds a line end"},
      {{"--eval=A=SINX\r"},
       2,
       "",
       "vexa: option '--eval' takes one statement line: its argument holds a line end"},
      {{"--run="}, 2, "", "vexa: option '--run' requires a non-empty argument"},
      {{"--trace", ""}, 2, "", "vexa: option '--trace' requires a non-empty argument"},
      {{"--snapshot="}, 2, "", "vexa: option '--snapshot' requires a non-empty argument"},
      {{"-e", ""}, 2, "", "vexa: option '--eval' requires a non-empty argument"},
      {{"--snapshot"}, 2, "", "vexa: option '--snapshot' requires an argument"},
      {{"--help=me"}, 2, "", "vexa: option '--help' doesn't allow an argument"},
      {{"--screen="}, 2, "", "vexa: option '--screen' takes terminal, window or headless, not ''"},
      {{"--screen=WINDOW"},
       2,
       "",
       "vexa: option '--screen' takes terminal, window or headless, not 'WINDOW'"},
      {{"--graphics=kitty"},
       2,
       "",
       "vexa: option '--graphics' takes sixel, braille or auto, not 'kitty'"},
      {{"--strict", "figure.keys"}, 2, "", "vexa: unexpected argument 'figure.keys'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const CommandLine line = read(c.args);
    EXPECT_EQ(line.exit_status, c.status);
    EXPECT_EQ(line.out, c.out);
    EXPECT_EQ(line.err.substr(0, line.err.find('\n')), c.err);
    if (c.status == 2) {
      EXPECT_EQ(line.err, c.err + "\n" + usage_text());
    }
  }
}

TEST(Options, UsageNamesEveryOptionWithinEightyColumns) {
  const std::string usage = usage_text();
  EXPECT_EQ(usage.substr(0, usage.find('\n')), "Usage: vexa [OPTION]...");
  for (const char* option : {"-h, --help ", "-V, --version ", "--screen=terminal|window|headless",
                             "--graphics=sixel|braille|auto", "--trace=FILE ", "--snapshot=FILE ",
                             "--run=FILE ", "-e, --eval=TEXT ", "--strict ", "HELP", "vexa(1)"}) {
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  }
  std::size_t start = 0;
  for (std::size_t end; (end = usage.find('\n', start)) != std::string::npos; start = end + 1) {
    EXPECT_LE(end - start, 80u) << usage.substr(start, end - start);
  }
}

// The settings as the variables gave them, for the options to go over.
platform::Settings from_variables() {
  platform::Settings settings;
  settings.screen = {"terminal", "GSX_SCREEN"};
  settings.trace = {"from the variable", "GSX_TRACE"};
  settings.snapshot = {"from the variable", "GSX_SNAPSHOT"};
  settings.simd = "avx2";
  return settings;
}

TEST(ApplyOptions, OptionsWinOverTheVariablesAndLeaveTheRest) {
  const platform::Settings settings = apply_options(
      {.screen = "window", .graphics = "braille", .trace = "t.txt"}, from_variables());
  EXPECT_EQ(settings.screen, (platform::NamedSetting{"window", "--screen"}));
  EXPECT_EQ(settings.graphics, (platform::NamedSetting{"braille", "--graphics"}));
  EXPECT_EQ(settings.trace, (platform::NamedSetting{"t.txt", "--trace"}));
  EXPECT_EQ(settings.snapshot, (platform::NamedSetting{"from the variable", "GSX_SNAPSHOT"}));
  EXPECT_EQ(settings.simd, "avx2");
  const platform::Settings snapshot_only = apply_options({.snapshot = "s.png"}, {});
  EXPECT_EQ(snapshot_only.snapshot, (platform::NamedSetting{"s.png", "--snapshot"}));
  EXPECT_EQ(snapshot_only.screen, (platform::NamedSetting{}));
  EXPECT_EQ(snapshot_only.trace, (platform::NamedSetting{}));
}

TEST(ApplyOptions, AKeyScriptRunsHeadlessUnlessAScreenIsAskedFor) {
  EXPECT_EQ(apply_options({.run = "figure.keys"}, from_variables()).screen,
            (platform::NamedSetting{"headless", "--run"}));
  EXPECT_EQ(apply_options({.eval = {"A=SINX"}}, from_variables()).screen,
            (platform::NamedSetting{"headless", "--eval"}));
  EXPECT_EQ(apply_options({.screen = "window", .run = "figure.keys"}, from_variables()).screen,
            (platform::NamedSetting{"window", "--screen"}));
}

}  // namespace
}  // namespace vexa
