// The program's own texts: the help pages name every keyword in both screen classes, the
// summary's framed lines fit the frame, the manual pages render cleanly and name every
// keyword, file, environment variable and screen back end, and no user text names the old
// launcher.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "interp/keyword_table.h"
#include "platform/screen/screen_backends.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

const std::string kSource = VEXA_SOURCE_DIR;

std::vector<std::string> data_lines(const std::string& name) {
  std::istringstream in(read_file(kSource + "/data/" + name));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// The words of a text as a reader of the language sees them: runs of capitals and digits, and
/// runs of one repeated punctuation character (so "A**2" holds A, ** and 2, "FT(A)" holds "(").
std::set<std::string> words_of(const std::string& text) {
  std::set<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t end = i + 1;
    if (std::isupper(c) || std::isdigit(c)) {
      while (end < text.size() && (std::isupper(static_cast<unsigned char>(text[end])) ||
                                   std::isdigit(static_cast<unsigned char>(text[end])))) {
        ++end;
      }
    } else if (std::ispunct(c)) {
      while (end < text.size() && text[end] == text[i]) ++end;
    }
    if (!std::isspace(c) && !std::islower(c)) words.insert(text.substr(i, end - i));
    i = end;
  }
  return words;
}

/// The keywords of the table that the text does not name.
std::vector<std::string> keywords_missing_from(const std::string& text) {
  const std::set<std::string> words = words_of(text);
  std::vector<std::string> missing;
  for (const Keyword& row : kKeywordTable) {
    if (!words.contains(std::string(row.text))) missing.emplace_back(row.text);
  }
  return missing;
}

/// Lines first..last (numbered from 1) of a text, joined.
std::string lines(const std::vector<std::string>& text, int first, int last) {
  std::string joined;
  for (int n = first; n <= last; ++n) joined += text.at(static_cast<std::size_t>(n - 1)) + "\n";
  return joined;
}

TEST(ProgramTexts, TheNumberOfWaveformsIsTheTables) {
  // Each text that counts the built-in waveforms, and how it counts them.
  const std::pair<const char*, const char*> counted[] = {
      {"data/title.txt", R"(([0-9]+) built-in waveforms)"},
      {"README.md", R"(([0-9]+) built-in waveforms)"},
      {"man/vexa.1", R"(the ([0-9]+) waveform)"},
  };
  for (const auto& [file, pattern] : counted) {
    const std::string text = read_file(kSource + "/" + file);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, std::regex(pattern))) << file;
    EXPECT_EQ(match[1], std::to_string(kWaveformCount)) << file;
  }
}

TEST(HelpText, TheWordSplitterSeesOperatorsInsideExpressions) {
  EXPECT_EQ(words_of("C=FT(A**2) ii III"),
            (std::set<std::string>{"C", "=", "FT", "(", "A", "**", "2", ")", "III"}));
}

TEST(HelpText, EachScreenClassShowsEveryKeyword) {
  const std::vector<std::string> help = data_lines("help.txt");
  // The 90-column class shows lines 1 to 43; the 80-column class 1 to 26 and 30 to 42.
  EXPECT_EQ(keywords_missing_from(lines(help, 1, 43)), std::vector<std::string>{});
  EXPECT_EQ(keywords_missing_from(lines(help, 1, 26) + lines(help, 30, 42)),
            std::vector<std::string>{});
}

TEST(SummaryText, TheFramedLinesFitInsideTheFrameInBothClasses) {
  const std::vector<std::string> summary = data_lines("summary.txt");
  struct Class {
    const char* name;
    int x, w, frame_left, frame_right;
  };
  const Class classes[] = {{"90-column", 2350, 370, 8210, 24380},
                           {"80-column", 400, 410, 7060, 25387}};
  for (const Class& c : classes) {
    for (int n = 0; n < 3; ++n) {
      SCOPED_TRACE(std::string(c.name) + ", line " + std::to_string(n + 1));
      const std::string& line = summary.at(static_cast<std::size_t>(n));
      const std::size_t first = line.find_first_not_of(' ');
      ASSERT_NE(first, std::string::npos);
      const std::size_t end = line.find_last_not_of(' ') + 1;
      EXPECT_GT(c.x + static_cast<int>(first) * c.w, c.frame_left);
      EXPECT_LT(c.x + static_cast<int>(end) * c.w, c.frame_right);
    }
  }
  // The frame's lower edge (y = 27500) runs through the fourth line (y = 27300) of the
  // 90-column class, so that line stays empty.
  EXPECT_EQ(summary.at(3), "");
}

/// What the tests type: the string literals of the test sources and the key scripts, but for
/// the sources that name keywords only to check the tables and texts.
std::string typed_by_the_tests() {
  const std::set<std::string> table_checks = {"keyword_table_test.cpp", "texts_test.cpp",
                                              "incomplete_rows.cpp"};
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  std::string typed;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kSource + "/tests")) {
    const std::filesystem::path& path = entry.path();
    if (!entry.is_regular_file() || table_checks.contains(path.filename().string())) continue;
    const std::string text = read_file(path.string());
    if (path.extension() == ".keys") typed += text + "\n";
    if (path.extension() != ".cpp") continue;
    for (std::sregex_iterator m(text.begin(), text.end(), literal), end; m != end; ++m) {
      typed += (*m)[1].str() + "\n";
    }
  }
  return typed;
}

/// The keywords of the operator and command rows (taken in a constant expression: this program
/// links none of their handlers).
constexpr auto kOperatorAndCommandKeywords = [] {
  std::array<std::string_view, kOperators.size() + kCommands.size()> texts{};
  std::size_t i = 0;
  for (const Operator& row : kOperators) texts[i++] = row.text;
  for (const Command& row : kCommands) texts[i++] = row.text;
  return texts;
}();

TEST(Tests, TypeEveryOperatorFunctionAndCommand) {
  // A keyword's test is a statement that uses it; a waveform's is the formula of its shape
  // (tests/signal/program_data_test.cpp).
  const std::set<std::string> typed = words_of(typed_by_the_tests());
  std::vector<std::string> untested;
  for (std::string_view text : kOperatorAndCommandKeywords) {
    if (!typed.contains(std::string(text))) untested.emplace_back(text);
  }
  EXPECT_EQ(untested, std::vector<std::string>{});
}

// ---------------------------------------------------------------------------------------------
// Manual pages.

/// Runs a shell command line; its standard output, error and status.
ProgramResult shell(const std::string& command) {
  RunOptions options;
  options.args = {"-c", command};
  options.env = {{"LC_ALL", "C.UTF-8"}};
  return run_program("/bin/sh", options);
}

std::string page_path(const std::string& page) {
  return kSource + "/man/" + page;
}

TEST(ManualPages, RenderWithoutWarnings) {
  for (const char* page : {"vexa.1", "vexa-config.1"}) {
    SCOPED_TRACE(page);
    const ProgramResult man = shell("MANWIDTH=80 man --warnings -l '" + page_path(page) + "'");
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "");
    EXPECT_NE(man.out.find("EXIT STATUS"), std::string::npos);
    const ProgramResult groff = shell("groff -man -ww -z '" + page_path(page) + "'");
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "");
  }
}

TEST(ManualPages, VexaNamesEveryKeywordFileAndVariable) {
  const ProgramResult man = shell("MANWIDTH=80 man -l '" + page_path("vexa.1") + "'");
  ASSERT_EQ(man.status, 0);
  EXPECT_EQ(keywords_missing_from(man.out), std::vector<std::string>{});
  for (const char* name :
       {"vexa.dat", "ASSIGN.SYS", "assign.sys", "a.dat", "ic.dat", "vexa-print-NNN.pdf",
        "vexa-plot-NNN.hpgl", "vexa-plot-NNN.svg", "GSX_SCREEN", "GSX_TRACE", "GSX_SNAPSHOT",
        "vexa-config", "~/vexa", "130"}) {
    EXPECT_NE(man.out.find(name), std::string::npos) << name;
  }
}

TEST(UserTexts, NameNeitherTheOldLauncherNorItsHome) {
  // runvexa.bat, which vexa-config writes, stays; the runvexa command and $VEXA_HOME are gone.
  const std::regex launcher(R"(runvexa(?!\.bat)|VEXA_HOME)");
  for (const char* file : {"README.md", "man/vexa.1", "man/vexa-config.1"}) {
    const std::string text = read_file(kSource + "/" + file);
    std::smatch match;
    EXPECT_FALSE(std::regex_search(text, match, launcher)) << file << ": " << match.str();
  }
}

TEST(ManualPages, VexaDocumentsEveryOptionOfItsUsageAndWhereItLooks) {
  const ProgramResult man = shell("MANWIDTH=80 man -l '" + page_path("vexa.1") + "'");
  ASSERT_EQ(man.status, 0);
  RunOptions help;
  help.args = {"--help"};
  const std::string usage = run_program(build_path("vexa"), help).out;
  // Each option's line starts "  -h, --help" or "      --screen=...": its long form, and its
  // short form where it has one.
  std::vector<std::string> options;
  std::istringstream lines(usage);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t first = line.find_first_not_of(' ');
    const std::size_t at = line.find("--");
    if (first < 2 || first == std::string::npos || line[first] != '-' || at == std::string::npos) {
      continue;
    }
    options.push_back(line.substr(at, line.find_first_of("= ", at) - at));
    if (line[first + 1] != '-') options.push_back(line.substr(first, 2));
  }
  EXPECT_EQ(options.size(), 15u);  // twelve options, three of them with a letter too
  for (const std::string& option : options) {
    EXPECT_NE(man.out.find(option), std::string::npos) << option;
  }
  for (const char* name : {"XDG_CONFIG_HOME", ".config/vexa", "share/vexa", "DIAGNOSTICS"}) {
    EXPECT_NE(man.out.find(name), std::string::npos) << name;
  }
}

TEST(ManualPages, VexaAndTheReadmeNameEveryScreenBackEnd) {
  std::string choices;
  for (const platform::ScreenBackendRow& row : platform::kScreenBackends) {
    choices += (choices.empty() ? "" : "|") + std::string(row.name);
  }
  const std::string page = read_file(page_path("vexa.1"));
  // The option's line, ".BR \-\-screen= { terminal | window | headless }": the names in the
  // table's order, and no other.
  std::smatch option;
  ASSERT_TRUE(std::regex_search(page, option, std::regex(R"(\n\.BR \\-\\-screen= \{ (.*) \}\n)")));
  EXPECT_EQ(std::regex_replace(option[1].str(), std::regex(" "), ""), choices);
  // The variable's entry, up to the next one, gives each back end as a bold word of its own.
  const std::size_t entry = page.find("\n.B GSX_SCREEN\n");
  ASSERT_NE(entry, std::string::npos);
  const std::string text = page.substr(entry, page.find("\n.TP", entry + 1) - entry);
  for (const platform::ScreenBackendRow& row : platform::kScreenBackends) {
    const std::regex bold("\n\\.BR? " + std::string(row.name) + "( |\n)");
    EXPECT_TRUE(std::regex_search(text, bold)) << row.name;
  }
  // The README's table of options.
  const std::string readme = read_file(kSource + "/README.md");
  const std::string escaped = std::regex_replace(choices, std::regex("\\|"), "\\|");
  EXPECT_NE(readme.find("| `--screen=" + escaped + "` |"), std::string::npos) << escaped;
}

}  // namespace
}  // namespace vexa::test
