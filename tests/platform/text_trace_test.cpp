// The keyboard, console and text screen, and how the trace writes them.

#include <string>
#include <vector>

#include "platform/pc/console.h"
#include "platform/pc/keyboard.h"
#include "platform/pc/text_screen.h"
#include "platform/trace.h"
#include "platform_fixture.h"
#include "support/scoped_settings.h"

namespace platform::test {
namespace {

using Lines = std::vector<std::string>;

class TextTraceTest : public PlatformTest {};

void type(std::string_view text) {
  for (char ch : text) teletype(ch);
}

TEST(TraceQuote, EscapesQuoteBackslashAndNonPrinting) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "\"\""},
      {"A title line", "\"A title line\""},
      {" ~", "\" ~\""},
      {"\"", "\"\\\"\""},
      {"\\", "\"\\\\\""},
      {std::string("\0\x1F\x7F\x80\xFF", 5), "\"\\x00\\x1F\\x7F\\x80\\xFF\""},
      {"\r\n", "\"\\x0D\\x0A\""},
  };
  for (const auto& [characters, quoted] : cases) EXPECT_EQ(trace_quote(characters), quoted);
}

TEST_F(TextTraceTest, TeletypedCharactersGroupByCursorPosition) {
  clear_window(0, 0, 24, 79);
  set_cursor(13, 0);
  type("a title \"line\"");
  set_cursor(14, 0);
  set_cursor(15, 2);  // a move with nothing written leaves no line
  type("x");
  clear_window(13, 1, 23, 77);
  type("yz");  // goes on from where the cursor was left
  EXPECT_EQ(trace_lines(), (Lines{
                               "vclear 0,0 24,79",
                               "vtext 13,0 \"a title \\\"line\\\"\"",
                               "vtext 15,2 \"x\"",
                               "vclear 13,1 23,77",
                               "vtext 15,3 \"yz\"",
                           }));
  EXPECT_EQ(screen_->calls()[0], "vclear 0,0 24,79");
  EXPECT_EQ(screen_->calls()[1], "vwrite 13,0 a");
  EXPECT_EQ(screen_->calls()[2], "vwrite 13,1  ");
}

TEST_F(TextTraceTest, TeletypeWrapsAtTheLastColumn) {
  set_cursor(0, 79);
  type("ab");
  set_cursor(24, 79);
  type("cd");
  EXPECT_EQ(screen_->calls(),
            (Lines{"vwrite 0,79 a", "vwrite 1,0 b", "vwrite 24,79 c", "vwrite 24,0 d"}));
}

TEST_F(TextTraceTest, KeysBellAndPendingText) {
  screen_->add_keys("\r" + vexa::test::extended_key(59) + "\x03" + vexa::test::extended_key(72));
  set_cursor(0, 0);
  type("Hi");
  EXPECT_EQ(read_key_with_break(), 13);  // the text is traced before the key is waited for
  EXPECT_EQ(read_key_no_break(), 0);
  EXPECT_EQ(read_key_no_break(), 59);
  bell();
  EXPECT_EQ(read_key_with_break(), 3);
  EXPECT_EQ(read_key_no_break(), 0);
  EXPECT_EQ(read_key_no_break(), 72);
  EXPECT_EQ(read_key_no_break(), kEndOfInput);
  EXPECT_EQ(read_key_no_break(), kEndOfInput);
  console_write("\nERROR LOADING GSX");
  EXPECT_EQ(trace_lines(),
            (Lines{"vtext 0,0 \"Hi\"", "key 13", "key 0 59", "bell", "key 3", "key 0 72"}));
  EXPECT_EQ(screen_->console(), "\a\nERROR LOADING GSX");
}

TEST_F(TextTraceTest, ExtendedKeyCutShortByEndOfInput) {
  screen_->add_keys(std::string(1, '\0'));
  EXPECT_EQ(read_key_no_break(), 0);
  EXPECT_EQ(read_key_no_break(), kEndOfInput);
  EXPECT_EQ(trace_lines(), Lines{"key 0"});
}

TEST_F(TextTraceTest, AnyGraphicsCallPutsOutPendingText) {
  type("t");
  block_.call(3);  // not even loaded
  type("u");
  EXPECT_EQ(trace_lines(), (Lines{"vtext 0,0 \"t\"", "vtext 0,1 \"u\""}));
}

TEST_F(TextTraceTest, TraceFileIsEmptiedAtStartAndWrittenAtOnce) {
  vexa::test::write_file(directory_ + "/t.txt", "old line\n");
  const vexa::test::ScopedSettings settings([&](Settings& s) {
    s.trace = {directory_ + "/t.txt", "GSX_TRACE"};
  });
  reset_trace();
  bell();
  // No flush, no reset: the line is in the file as soon as it is traced.
  EXPECT_EQ(vexa::test::read_file(directory_ + "/t.txt"), "bell\n");
}

TEST(TraceOff, NothingTracedWithoutATraceFile) {
  const vexa::test::ScopedSettings settings([](Settings& s) { s.trace = {}; });
  reset_trace();
  EXPECT_FALSE(trace_enabled());
  trace_line("bell");
  trace_text_char(0, 0, 'x');
  trace_flush();
}

}  // namespace
}  // namespace platform::test
