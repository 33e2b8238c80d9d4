#pragma once
// What one statement did, in one description: the input line it came from, how it ended, what
// it left on the message line and whether it beeped, the panels it changed (the name each
// shows, its part and extremes) and the files it wrote. The main loop keeps it for a run that
// asks for it (RunMode::sink); the machine interface (--serve) writes it as JSON.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interp/array_table.h"

namespace vexa {

/// How a statement ended.
enum class Outcome {
  done,   ///< it ran, or was a notice ("EMPTY string", a hard copy written)
  error,  ///< it failed: its message beeped
  ended,  ///< it ended the program (EXIT, QUIT, Ctrl-C, a fatal error, the end of input)
};

/// The outcome's name in the machine interface: "done", "error" or "ended".
std::string_view outcome_name(Outcome outcome);

/// A panel whose shown part or values the statement changed, as it is after the statement.
struct PanelChange {
  const ArrayName* name;      ///< the part it shows ("A" or "IA")
  std::optional<double> min;  ///< the least finite value; none when no value is finite
  std::optional<double> max;  ///< the greatest finite value
  bool operator==(const PanelChange&) const = default;
};

/// One statement's outcome.
struct StatementRecord {
  int line = 0;      ///< the input line it came from, counted from 1 (0: none)
  std::string text;  ///< that line as given
  Outcome outcome = Outcome::done;
  std::string message;              ///< the error or notice the message line showed last ("": none)
  bool beeped = false;              ///< whether the bell sounded during the statement
  std::vector<PanelChange> panels;  ///< in panel order, A first
  std::vector<std::string> files;   ///< the files written, as named in the working directory
};

/// Starts the record of a statement: the panels and the bell as they are now.
void begin_statement_record();

/// Notes the input line the statement came from; only its first line counts. A statement that
/// takes no line of its own (it starts inside a line another statement took) stands at the
/// line given last.
void note_statement_line(int line, std::string_view text);

/// Whether the statement being recorded has taken an input line yet.
bool statement_has_line();

/// Notes an error or notice that the message line showed.
void note_statement_message(const char* message);

/// Ends the record with outcome, the panels changed and the files written; returns it.
const StatementRecord& finish_statement_record(Outcome outcome);

}  // namespace vexa
