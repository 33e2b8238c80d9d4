#include "interp/checker.h"

#include <array>
#include <cstddef>

#include "interp/array_table.h"
#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/evaluator.h"
#include "interp/operator_table.h"
#include "interp/token_codes.h"
#include "signal/operand_loader.h"

namespace vexa {
namespace {

// The first six groups can be the operator of a position (the verdict table's columns); every
// group can be the code at a position (its rows), start and other only in malformed lists.
constexpr std::size_t kOperatorGroups = static_cast<std::size_t>(Group::prefix) + 1;
constexpr std::size_t kGroups = static_cast<std::size_t>(Group::other) + 1;

// The group of a code: the marker's by where it stands, an operator's from its row.
Group group_of(TokenCode c, bool at_entry_zero) {
  if (c == code::kMarker) return at_entry_zero ? Group::start : Group::end;
  const Operator* row = find_operator(c);
  return row != nullptr ? row->group : Group::other;
}

enum class Action { open, close, syntax, remove_parens, complete };

constexpr Action kO = Action::open;
constexpr Action kC = Action::close;
constexpr Action kS = Action::syntax;
constexpr Action kR = Action::remove_parens;
constexpr Action kE = Action::complete;

// Rows: the current code's group; columns: its operator's group, both in the order of Group.
// This table is the precedence of the language.
constexpr std::array<std::array<Action, kOperatorGroups>, kGroups> kVerdicts = {{
    //                  start =  (   add mul prefix
    /* start         */ {kS, kS, kS, kS, kS, kS},
    /* =             */ {kO, kS, kS, kS, kS, kS},
    /* (             */ {kO, kO, kO, kO, kO, kO},
    /* additive      */ {kO, kO, kO, kC, kC, kC},
    /* multiplicative*/ {kO, kO, kO, kO, kC, kC},
    /* prefix        */ {kO, kO, kO, kO, kO, kO},
    /* )             */ {kS, kS, kR, kC, kC, kC},
    /* end           */ {kE, kC, kS, kC, kC, kC},
    /* other         */ {kS, kS, kS, kS, kS, kS},
}};

// Position of the nearest code before pos that lies between 4 and 60.
int operator_position(const TokenList& list, int pos) {
  int p = pos - 1;
  while (p > 0 && !is_operator(list[p])) --p;
  return p;
}

// Parentheses only group: removing a pair leaves the list as if it had never been typed, and the
// scan starts again from the left on that list. Going on from where the pair stood would keep
// open positions that the removal has moved: after two pairs removed in one scan, the last one
// names the operator after the operand, and the step would run that operator against the operand
// before the parentheses.
TokenVerdict remove_parentheses(TokenList& list, int open_pos) {
  const int pos = workspace.token_pos;
  if (!is_operand(list[pos - 1])) fail_statement("ILLEGAL SYNTAX");
  replace_tokens(list, open_pos, 3, list[pos - 1]);
  workspace.start_pos = 0;
  workspace.token_pos = 0;  // check_statement goes on at entry 1
  return TokenVerdict::pass;
}

// One operand is left: a statement that ends in an array name plots that array's part; any
// other value is put into A first.
TokenVerdict complete_statement(TokenList& list) {
  if (workspace.token_pos != 2) fail_statement("ILLEGAL SYNTAX");
  const ArrayName* name = find_array_name(list[1]);
  if (name == nullptr) {
    load_operand(list[1], workspace.a);
    name = &array_name_of(Panel::a, ArrayPart::real);
  }
  workspace.plot_target[0] = plot_target_letter(*name, 0);
  if (name->text.size() > 1) workspace.plot_target[1] = plot_target_letter(*name, 1);
  return TokenVerdict::done;
}

}  // namespace

TokenVerdict classify_token(TokenList& list) {
  const int pos = workspace.token_pos;
  const TokenCode cur = list[pos];
  if (is_operand(cur)) return TokenVerdict::pass;
  if (is_command(cur)) dispatch_command(list, pos);
  const int p = operator_position(list, pos);
  const auto row = static_cast<std::size_t>(group_of(cur, false));
  const auto column = static_cast<std::size_t>(group_of(list[p], p == 0));
  // A ")" left behind by a malformed group, as in (A B), is no operator of a later position.
  if (column >= kOperatorGroups) fail_statement("ILLEGAL SYNTAX");
  switch (kVerdicts[row][column]) {
    case Action::open:
      return TokenVerdict::open;
    case Action::close:
      return TokenVerdict::close;
    case Action::remove_parens:
      return remove_parentheses(list, p);
    case Action::complete:
      return complete_statement(list);
    case Action::syntax:
      break;
  }
  fail_statement("ILLEGAL SYNTAX");
}

CheckResult check_statement(TokenList& list) {
  workspace.start_pos = 0;
  workspace.end_pos = 0;
  workspace.token_pos = 1;
  while (list[workspace.token_pos] != code::kEnd) {
    switch (classify_token(list)) {
      case TokenVerdict::open:
        workspace.start_pos = workspace.token_pos;
        break;
      case TokenVerdict::close:
        workspace.end_pos = workspace.token_pos;
        break;
      case TokenVerdict::pass:
        break;
      case TokenVerdict::done:
        return CheckResult::complete;
    }
    if (workspace.start_pos != 0 && workspace.end_pos != 0) break;
    ++workspace.token_pos;
  }
  return workspace.start_pos != 0 && workspace.end_pos != 0 ? CheckResult::step
                                                            : CheckResult::complete;
}

}  // namespace vexa
