#include "interp/statement_record.h"

#include <array>
#include <cmath>
#include <cstring>

#include "interp/workspace.h"
#include "platform/pc/console.h"
#include "platform/written_files.h"

namespace vexa {
namespace {

constexpr std::array<std::string_view, 3> kOutcomeNames = {"done", "error", "ended"};

constexpr std::array<Panel, 3> kPanels = {Panel::a, Panel::b, Panel::c};

/// What a panel shows: its part, and a copy of its whole array (a statement that changes the
/// part not shown has changed the panel all the same: it was plotted anew).
struct PanelState {
  const ArrayName* name = nullptr;
  SignalArray array{};
};

struct Recording {
  StatementRecord record;
  int last_line = 0;  // the input line given last, for a statement that starts inside it
  std::string last_text;
  std::array<PanelState, kPanels.size()> before{};
  long bells = 0;
};

Recording& recording() {
  static Recording instance;
  return instance;
}

PanelState panel_state(Panel panel) {
  const int index = static_cast<int>(panel);
  const ArrayPart part =
      workspace.panel_part[index] == 'i' ? ArrayPart::imaginary : ArrayPart::real;
  const ArrayName& name = array_name_of(panel, part);
  return {&name, workspace.*name.array};
}

// Compared as bytes: a NaN that stays a NaN is no change, and -0 after 0 is one.
bool same_state(const PanelState& a, const PanelState& b) {
  return a.name == b.name && std::memcmp(&a.array, &b.array, sizeof a.array) == 0;
}

PanelChange change_of(const PanelState& state) {
  PanelChange change{state.name, std::nullopt, std::nullopt};
  const bool real = state.name->part == ArrayPart::real;
  for (double v : real ? state.array.re : state.array.im) {
    if (!std::isfinite(v)) continue;
    if (!change.min || v < *change.min) change.min = v;
    if (!change.max || v > *change.max) change.max = v;
  }
  return change;
}

}  // namespace

std::string_view outcome_name(Outcome outcome) {
  return kOutcomeNames[static_cast<std::size_t>(outcome)];
}

void begin_statement_record() {
  Recording& now = recording();
  now.record = StatementRecord{};
  for (Panel panel : kPanels) now.before[static_cast<std::size_t>(panel)] = panel_state(panel);
  now.bells = platform::bells_rung();
  platform::take_written_files();  // what was written before the statement is not its
}

void note_statement_line(int line, std::string_view text) {
  Recording& now = recording();
  now.last_line = line;
  now.last_text = text;
  StatementRecord& record = now.record;
  if (record.line != 0) return;
  record.line = line;
  record.text = text;
}

bool statement_has_line() {
  return recording().record.line != 0;
}

void note_statement_message(const char* message) {
  recording().record.message = message;
}

const StatementRecord& finish_statement_record(Outcome outcome) {
  Recording& now = recording();
  StatementRecord& record = now.record;
  // A line's keys can make two statements (a key the line editor takes as the end of one):
  // the second stands at the line its keys came from.
  if (record.line == 0) {
    record.line = now.last_line;
    record.text = now.last_text;
  }
  record.outcome = outcome;
  record.beeped = platform::bells_rung() != now.bells;
  for (Panel panel : kPanels) {
    const PanelState after = panel_state(panel);
    if (!same_state(after, now.before[static_cast<std::size_t>(panel)])) {
      record.panels.push_back(change_of(after));
    }
  }
  record.files = platform::take_written_files();
  return record;
}

}  // namespace vexa
