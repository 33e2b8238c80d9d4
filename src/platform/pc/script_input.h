#pragma once
// The statements of a script (--run, --eval) as keys: one or more parts, each a file read as
// headless input is (pc/key_decoder.h), one line given as text, or lines asked for one at a time
// (--serve), read one after the other.
// Each part is named as the user named it ("figure.keys", "-" for standard input, "-e") and
// counts its lines, so that a message can say where its statement stands. A line may be looked
// at whole before its keys are delivered, so that one too long for the line editor can be
// refused whole; nothing past the line's end is read for it.

#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pc/key_decoder.h"

namespace platform {

/// Where a key of a script stands: its part's name and its line there, counted from 1.
struct ScriptPlace {
  std::string_view name;
  int line = 0;
};

/// A script's parts, read as one stream of keys.
class ScriptInput {
 public:
  /// The most keys a line is looked at ahead of their delivery.
  static constexpr int kMostAhead = 64;

  /// Appends a file read from fd (the caller's, left open), named name; shared for input that
  /// other programs may read after this one (standard input), whose unread bytes are given
  /// back.
  void add_file(std::string name, int fd, bool shared);
  /// Appends one line of keys, text and a line end, named name, standing at line `line` there.
  void add_line(std::string name, int line, std::string text);

  /// Gives the next line of a part read a line at a time: sets line (without its line end)
  /// and returns true, or returns false at the end of the part.
  using LineSource = std::function<bool(std::string& line)>;
  /// Appends a part named name whose lines come from source, one asked for each time the line
  /// before has been read whole, so that its lines are taken only when a key is wanted.
  void add_line_source(std::string name, LineSource source);

  /// The next key; a part that ends in the middle of a line ends it with Enter when another
  /// part follows; kEndOfInput after the last part.
  int read_key();

  /// When the line ahead (up to the next Enter, or the end of the input) holds more than limit
  /// keys: takes the whole of it, its Enter too, and returns how many keys it held. Otherwise
  /// takes nothing and returns nullopt. A limit beyond kMostAhead counts as kMostAhead.
  std::optional<int> skip_long_line(int limit);

  /// Where the key delivered last stands (line 0 before any).
  ScriptPlace place() const;

 private:
  struct Part {
    std::string name;
    int first_line = 1;
    int fd = -1;        // -1 for a line of text
    std::string text;   // the keys of a line of text, its line end among them
    LineSource source;  // where the next line of text comes from, for a part read so
    std::size_t next = 0;
    KeyDecoder decoder;
    bool mid_line = false;  // a key other than Enter was the last read from it
  };
  /// A key read and not yet delivered, with the part it belongs to.
  struct Key {
    int code;
    std::size_t part;
  };

  /// The next key of the parts, read ahead or not.
  Key next_key();
  /// The next key of part, kEndOfInput at its end.
  int key_of(Part& part);

  std::deque<Part> parts_;
  std::size_t current_ = 0;  // the part being read
  // Read and not delivered, oldest first: fixed storage, so that reading a statement's keys
  // allocates nothing.
  std::array<Key, kMostAhead + 1> ahead_{};
  std::size_t ahead_count_ = 0;
  std::size_t delivered_part_ = 0;
  int enter_keys_ = 0;  // delivered from delivered_part_ before its last key
  int line_ = 0;        // of the key delivered last, within its part
};

}  // namespace platform
