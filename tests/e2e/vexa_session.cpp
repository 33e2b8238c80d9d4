/*
 * Starts a child process in the session's own directory and turns what it leaves into a
 * SessionResult. Each run points GSX_TRACE at trace.txt in that directory and reads the file back
 * once the child has ended. The free functions narrow such a trace or build a line to compare it
 * with.
 */
#include "e2e/vexa_session.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vexa::test {
namespace {

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A last line without a line feed still counts, and an empty text gives no lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

std::string script_fixture(const std::string& name) {
  // A file that is missing must fail loudly: "" is a key script of its own.
  const std::string path = VEXA_SOURCE_DIR "/tests/e2e/scripts/" + name;
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

std::string key_script(const std::string& name) {
  return script_fixture(name + ".keys");
}

VexaSession::VexaSession(const std::string& assign_sys) : directory_("vexa-e2e") {
  // directory_ is built first, in the initializer, because path() needs it; a link that cannot be
  // made throws.
  std::filesystem::create_symlink(build_path("vexa.dat"), path("vexa.dat"));
  if (!assign_sys.empty()) write_file(path("ASSIGN.SYS"), assign_sys);
}

SessionResult VexaSession::run(const std::string& keys,
                               const std::vector<std::pair<std::string, std::string>>& env,
                               const std::vector<std::string>& args) const {
  RunOptions options;
  options.input = keys;
  options.args = args;
  options.directory = directory();
  options.env = {{"GSX_SCREEN", "headless"}, {"GSX_TRACE", path("trace.txt")}};
  // Extra entries must leave GSX_TRACE alone, since the trace is read back from trace.txt.
  for (const auto& e : env) options.env.push_back(e);
  const ProgramResult result = run_program(build_path("vexa"), options);
  return {result.out, result.err, result.status, split_lines(read_file(path("trace.txt"))),
          directory()};
}

SessionResult VexaSession::run_shell(const std::string& command, const std::string& keys) const {
  RunOptions options;
  options.input = keys;
  options.directory = directory();
  options.env = {
      {"GSX_SCREEN", "headless"}, {"GSX_TRACE", path("trace.txt")}, {"VEXA", build_path("vexa")}};
  options.args = {"-c", command};
  const ProgramResult result = run_program("/bin/sh", options);
  return {result.out, result.err, result.status, split_lines(read_file(path("trace.txt"))),
          directory()};
}

std::vector<std::string> lines_from(const std::vector<std::string>& trace,
                                    const std::string& prefix) {
  for (std::size_t i = 0; i < trace.size(); ++i) {
    // A backward search from position 0 can match only at the start, so this is a starts-with
    // test.
    if (trace[i].rfind(prefix, 0) == 0) return {trace.begin() + static_cast<long>(i), trace.end()};
  }
  return {};
}

std::vector<std::string> only(const std::vector<std::string>& trace,
                              const std::vector<std::string>& prefixes) {
  std::vector<std::string> kept;
  for (const std::string& line : trace) {
    for (const std::string& prefix : prefixes) {
      if (line.rfind(prefix, 0) == 0) {
        kept.push_back(line);
        // Without this, a line that fits two prefixes would be kept twice.
        break;
      }
    }
  }
  return kept;
}

std::string message_call_wide(const std::string& text, bool complex, bool fast, bool supp) {
  // Text past 48 characters is cut. Each indicator replaces as many columns as it has characters,
  // so the line stays 89 long; *SUPP* covers columns 41 to 46, counted from 0, and so overwrites
  // longer text.
  std::string line = text.substr(0, 48);
  line.resize(89, ' ');
  if (supp) line.replace(41, 6, "*SUPP*");
  if (fast) line.replace(51, 6, "*FAST*");
  if (complex) line.replace(61, 9, "*COMPLEX*");
  line.replace(80, 9, "VEXA v1.5");
  return "text 100,3050 \"" + line + "\"";
}

}  // namespace vexa::test
