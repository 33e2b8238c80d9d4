// vexa --serve as a notebook kernel drives it: statement lines in, one JSON object a line out,
// one VEXA for the whole session.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/vexa_session.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

using Args = std::vector<std::string>;

const std::string kVersionObject = "{\"version\":1,\"program\":\"vexa 1.5\"}";

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

/// A statement's object with nothing changed and nothing written.
std::string plain(int line, const std::string& text, const std::string& outcome,
                  const std::string& message, bool beep) {
  return "{\"line\":" + std::to_string(line) + ",\"text\":\"" + text + "\",\"outcome\":\"" +
         outcome + "\",\"message\":\"" + message + "\",\"beep\":" + (beep ? "true" : "false") +
         ",\"panels\":[],\"files\":[]}";
}

std::string failed(int line, const std::string& text, const std::string& message) {
  return plain(line, text, "error", message, true);
}

std::string refused(int line, const std::string& text, const std::string& message) {
  return "{\"line\":" + std::to_string(line) + ",\"text\":\"" + text +
         "\",\"outcome\":\"error\",\"message\":\"" + message + "\"}";
}

/// One input line and the object it is answered with ("" for none).
struct Exchange {
  std::string line;
  std::string answer;
};

// The lines are numbered as the table is, from 1: each row's line is its row.
const std::vector<Exchange> kSession = {
    {"RESTORE", failed(1, "RESTORE", "ERROR READING DATA FILE")},
    {"A=SINX",
     "{\"line\":2,\"text\":\"A=SINX\",\"outcome\":\"done\",\"message\":\"\","
     "\"beep\":false,\"panels\":[{\"name\":\"A\",\"part\":\"real\",\"min\":-1,"
     "\"max\":1}],\"files\":[]}"},
    {"b=a+1",
     "{\"line\":3,\"text\":\"b=a+1\",\"outcome\":\"done\",\"message\":\"\","
     "\"beep\":false,\"panels\":[{\"name\":\"B\",\"part\":\"real\",\"min\":0,"
     "\"max\":2}],\"files\":[]}"},
    // The same values again change no panel.
    {"B=A+1", plain(4, "B=A+1", "done", "", false)},
    {"A=SIN", failed(5, "A=SIN", "FUNCTION NOT FOUND")},
    {"A=1/0", failed(6, "A=1/0", "DIVIDE BY ZERO")},
    {"A=3#", failed(7, "A=3#", "ILLEGAL PUNCTUATION")},
    {"2=A", failed(8, "2=A", "ASSIGNMENT NOT ALLOWED")},
    {"A=LN(A-A)", failed(9, "A=LN(A-A)", "LN OF ZERO")},
    {"COMPLEX ON", plain(10, "COMPLEX ON", "done", "", false)},
    {"C=A CONV B", failed(11, "C=A CONV B", "CONV NOT COMPLEX")},
    {"COMPLEX", failed(12, "COMPLEX", "COMPLEX [ON/OFF] ONLY")},
    // 43 characters: none of it runs (run in pieces it would set B to 0).
    {"A=SINX+COSX+SINX+COSX+SINX+COSX+SINX+1.5B=0",
     failed(13, "A=SINX+COSX+SINX+COSX+SINX+COSX+SINX+1.5B=0",
            "LINE TOO LONG (43 characters; at most 40)")},
    // 40 characters: the line editor's own message and beep, and the line runs.
    {"C=1.000000000000000000000000000000000001",
     "{\"line\":14,\"text\":\"C=1.000000000000000000000000000000000001\",\"outcome\":\"done\","
     "\"message\":\"LINE TOO LONG\",\"beep\":true,\"panels\":[{\"name\":\"C\",\"part\":\"real\","
     "\"min\":1,\"max\":1}],\"files\":[]}"},
    {"   ", plain(15, "   ", "done", "EMPTY string", false)},
    {"", plain(16, "", "done", "", false)},
    {"SAVE",
     "{\"line\":17,\"text\":\"SAVE\",\"outcome\":\"done\",\"message\":\"\",\"beep\":false,"
     "\"panels\":[],\"files\":[\"a.dat\",\"b.dat\",\"c.dat\",\"ia.dat\",\"ib.dat\","
     "\"ic.dat\"]}"},
    // The files hold six digits: A and B, whose values had more, change; C, all 1, does not.
    {"RESTORE",
     "{\"line\":18,\"text\":\"RESTORE\",\"outcome\":\"done\",\"message\":\"\","
     "\"beep\":false,\"panels\":[{\"name\":\"A\",\"part\":\"real\",\"min\":-1,"
     "\"max\":1},{\"name\":\"B\",\"part\":\"real\",\"min\":0,\"max\":2}],"
     "\"files\":[]}"},
    {"PRINT",
     "{\"line\":19,\"text\":\"PRINT\",\"outcome\":\"done\",\"message\":\"PRINTED "
     "vexa-print-001.pdf\",\"beep\":false,\"panels\":[],\"files\":[\"vexa-print-001.pdf\"]}"},
    {"PLOT",
     "{\"line\":20,\"text\":\"PLOT\",\"outcome\":\"done\",\"message\":\"PLOTTED "
     "vexa-plot-001.hpgl\",\"beep\":false,\"panels\":[],\"files\":[\"vexa-plot-001.hpgl\","
     "\"vexa-plot-001.svg\"]}"},
    // Malformed requests, and a line the line editor would take as two.
    {"{", refused(21, "{", "request: expected a field name in double quotes at column 2")},
    {" {\"picture\":\"gif\"}",
     refused(22, " {\\\"picture\\\":\\\"gif\\\"}", "request: no picture format gif (png or svg)")},
    {"{\"picture\":1}", refused(23, "{\\\"picture\\\":1}",
                                "request: expected a string in double quotes at column 12")},
    {"{\"size\":\"x\"}",
     refused(24, "{\\\"size\\\":\\\"x\\\"}", "request: unknown field \\\"size\\\"")},
    {"{} x", refused(25, "{} x", "request: expected the end of the line at column 4")},
    {"{}", refused(26, "{}",
                   "request: nothing asked for (a request is {\\\"picture\\\":\\\"png\\\"} or "
                   "{\\\"picture\\\":\\\"svg\\\"})")},
    {"A=1\rB=2", refused(27, "A=1\\u000dB=2", "a line holds a carriage return")},
    // The bytes 1 and 255 make two failed statements of one line, as in a --run file: both
    // stand at it.
    {"A=\x01\xff", failed(28, "A=\\u0001\\u00ff", "ILLEGAL CHAR") + "\n" +
                       failed(28, "A=\\u0001\\u00ff", "ILLEGAL CHAR")},
    {"EXIT", plain(29, "EXIT", "ended", "", false)},
    // Past EXIT nothing is read.
    {"A=COSX", ""},
};

TEST(Serve, EachLineIsAnsweredWithItsObjectAndTheSessionKeepsItsArrays) {
  VexaSession session;
  std::string input;
  for (const Exchange& exchange : kSession) input += exchange.line + "\n";
  const SessionResult result = session.run(input, {}, {"--serve"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> out = lines_of(result.out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0], kVersionObject);
  std::size_t at = 1;
  for (const Exchange& exchange : kSession) {
    for (const std::string& answer : lines_of(exchange.answer)) {
      ASSERT_LT(at, out.size()) << exchange.line;
      EXPECT_EQ(out[at++], answer);
    }
  }
  EXPECT_EQ(at, out.size());
  // The arrays lasted from line to line: SAVE wrote C as line 14 set it.
  EXPECT_EQ(read_file(session.path("c.dat")).substr(0, 15), "1.000000E+000\r\n");
}

TEST(Serve, EveryObjectIsJsonThatAParserReads) {
  VexaSession session;
  std::string input;
  for (const Exchange& exchange : kSession) input += exchange.line + "\n";
  write_file(session.path("input.txt"), input);
  // Python's own parser: each line one object, a picture request's too.
  const SessionResult parsed = session.run_shell(
      "command -v python3 >/dev/null || exit 77; "
      "{ printf 'A=SINX\\n{\"picture\":\"png\"}\\n'; cat input.txt; } | \"$VEXA\" --serve | "
      "python3 -c 'import json,sys; print(sum(isinstance(json.loads(l), dict) for l in "
      "sys.stdin))'",
      "");
  if (parsed.status == 77) GTEST_SKIP() << "no python3";
  EXPECT_EQ(parsed.status, 0) << parsed.err;
  std::size_t answers = 1 + 2;  // the version, A=SINX and the picture
  for (const Exchange& exchange : kSession) answers += lines_of(exchange.answer).size();
  EXPECT_EQ(parsed.out, std::to_string(answers) + "\n");
}

/// The bytes of standard base64 text (the test's own reading, not the program's writer).
std::string from_base64(std::string_view text) {
  constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  unsigned bits = 0;
  int count = 0;
  for (char c : text) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::string_view::npos) continue;  // '=' padding
    bits = bits << 6 | static_cast<unsigned>(digit);
    count += 6;
    if (count >= 8) {
      count -= 8;
      bytes += static_cast<char>(bits >> count & 0xff);
    }
  }
  return bytes;
}

/// The value of a string field of one object line, as written (no escapes in base64 text).
std::string field(const std::string& object, const std::string& name) {
  const std::string key = "\"" + name + "\":\"";
  const std::size_t at = object.find(key);
  if (at == std::string::npos) return "";
  const std::size_t start = at + key.size();
  return object.substr(start, object.find('"', start) - start);
}

TEST(Serve, APictureIsTheSnapshotOfTheSameStatements) {
  const std::vector<std::string> statements = {"A=SINX+0.3*NOISE", "B=A CONV GAUSS", "C=FT(B)",
                                               "A=SIN"};
  VexaSession expected;
  Args args = {"--snapshot=expected.png"};
  for (const std::string& statement : statements) args.insert(args.end(), {"-e", statement});
  ASSERT_EQ(expected.run("", {}, args).status, 0);
  const std::string snapshot = read_file(expected.path("expected.png"));
  ASSERT_FALSE(snapshot.empty());

  VexaSession session;
  std::string input;
  for (const std::string& statement : statements) input += statement + "\n";
  input += "{\"picture\":\"png\"}\n{\"picture\": \"svg\"}\n";
  const SessionResult result = session.run(input, {}, {"--serve"});
  EXPECT_EQ(result.status, 0);
  const std::vector<std::string> out = lines_of(result.out);
  ASSERT_EQ(out.size(), 1 + statements.size() + 2);
  const std::string& png = out[1 + statements.size()];
  EXPECT_EQ(png.substr(0, png.find(",\"data\"")),
            "{\"line\":5,\"text\":\"{\\\"picture\\\":\\\"png\\\"}\",\"outcome\":\"done\","
            "\"picture\":\"png\"");
  EXPECT_TRUE(from_base64(field(png, "data")) == snapshot);
  const std::string svg = from_base64(field(out.back(), "data"));
  EXPECT_EQ(svg.substr(0, 5), "<?xml");
  EXPECT_NE(svg.find("<svg"), std::string::npos);
}

TEST(Serve, TheEndOfInputEndsItAndAStatementCutShortIsAnsweredAsEnded) {
  VexaSession session;
  // FILE waits for its file name: the end of input ends it, and the run.
  const SessionResult cut = session.run("A=COSX\nFILE\n", {}, {"--serve"});
  EXPECT_EQ(cut.status, 0);
  const std::vector<std::string> out = lines_of(cut.out);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[2], plain(2, "FILE", "ended", "", false));
  // No input at all: the version object alone.
  EXPECT_EQ(session.run("", {}, {"--serve"}).out, kVersionObject + "\n");
}

TEST(Serve, OptionsThatWouldMixIntoItsInputOrOutputAreRefused) {
  VexaSession session;
  for (const Args& args : std::vector<Args>{{"--serve", "-e", "A=SINX"},
                                            {"--serve", "--run=-"},
                                            {"--serve", "--strict"},
                                            {"--serve", "--screen=headless"},
                                            {"--serve", "--snapshot=-"}}) {
    const SessionResult result = session.run("", {}, args);
    EXPECT_EQ(result.status, 2) << args[1];
    EXPECT_EQ(result.out, "") << args[1];
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
              "vexa: option '--serve' takes its statements from standard input and writes only "
              "its objects there: it takes no --run, -e, --strict, --screen or --snapshot=-")
        << args[1];
  }
}

}  // namespace
}  // namespace vexa::test
