// A script's parts read as one stream of keys: the place of each key, a part's unended last
// line, and the look at a whole line that refuses one too long.

#include "platform/pc/script_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/pc/keyboard.h"

namespace {

using platform::kEndOfInput;
using platform::kEnter;
using platform::ScriptInput;

// Every key of the input, as text ('\n' for Enter), each followed by where it stands.
std::string keys_and_places(ScriptInput& input) {
  std::string out;
  for (int key = input.read_key(); key != kEndOfInput; key = input.read_key()) {
    out += key == kEnter ? std::string("\\n") : std::string(1, static_cast<char>(key));
    out += "@" + std::string(input.place().name) + ":" + std::to_string(input.place().line) + " ";
  }
  return out;
}

TEST(ScriptInput, PartsAreReadInTurnEachCountingItsOwnLines) {
  ScriptInput input;
  input.add_line("-e", 1, "A");
  input.add_line("-e", 2, "b\r");   // a carriage return and the line end after it: one Enter
  input.add_line("-e", 3, "\x7f");  // DEL, as backspace
  EXPECT_EQ(keys_and_places(input), "A@-e:1 \\n@-e:1 b@-e:2 \\n@-e:2 \b@-e:3 \\n@-e:3 ");
  EXPECT_EQ(input.read_key(), kEndOfInput);  // and so on, at the end
}

TEST(ScriptInput, ALineAheadIsTakenWholeOnlyWhenLongerThanTheLimit) {
  struct Case {
    std::string line;
    std::optional<int> skipped;
    int next;  // the key read after
  };
  const Case cases[] = {
      {std::string(3, 'x') + "\n", std::nullopt, 'x'},
      {"xxxx\n", 4, 'N'},  // over the limit of 3: its Enter goes with it
      {"xxxx", 4, 'N'},    // the line end a following part gives it
      {"\n", std::nullopt, kEnter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    ScriptInput input;
    input.add_line("-e", 1, c.line.back() == '\n' ? c.line.substr(0, c.line.size() - 1) : c.line);
    input.add_line("-e", 2, "N");
    EXPECT_EQ(input.skip_long_line(3), c.skipped);
    EXPECT_EQ(input.read_key(), c.next);
    if (c.skipped) {
      EXPECT_EQ(input.place().line, 2);
    }
  }
  // A long last line of all ends the input.
  ScriptInput last;
  last.add_line("-e", 7, "xxxxx");
  EXPECT_EQ(last.skip_long_line(3), 5);
  EXPECT_EQ(last.place().line, 7);
  EXPECT_EQ(last.read_key(), kEndOfInput);
}

}  // namespace
