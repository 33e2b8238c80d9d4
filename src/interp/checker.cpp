#include "interp/checker.h"

#include <array>

#include "interp/commands.h"
#include "interp/errors.h"
#include "interp/evaluator.h"
#include "interp/keyword_table.h"
#include "signal/operand_loader.h"

namespace vexa {
namespace {

// Groups of the code at the position being classified (rows) and of its operator (columns).
enum Group {
  kStart,
  kAssign,
  kOpenGroup,
  kAdditive,
  kMultiplicative,
  kPrefix,
  kCloseGroup,
  kEndGroup,
  kOther
};

Group group_of(TokenCode c, bool at_entry_zero) {
  switch (c) {
    case code::kMarker:
      return at_entry_zero ? kStart : kEndGroup;
    case code::kEquals:
      return kAssign;
    case code::kOpen:
      return kOpenGroup;
    case code::kClose:
      return kCloseGroup;
    case code::kPlus:
    case code::kMinus:
      return kAdditive;
    case code::kDivide:
    case code::kTimes:
    case code::kConv:
    case code::kCorr:
      return kMultiplicative;
    default:
      return c >= code::kFirstPrefix && c <= code::kLastOperator ? kPrefix : kOther;
  }
}

enum Action { kOpenV, kCloseV, kSyntax, kRemoveParens, kComplete };

// Rows: the current code's group; columns: the operator's group (start, =, (, additive,
// multiplicative, prefix). This table is the precedence of the language.
constexpr std::array<std::array<Action, 6>, 7> kVerdicts = {{
    /* additive       */ {kOpenV, kOpenV, kOpenV, kCloseV, kCloseV, kCloseV},
    /* multiplicative */ {kOpenV, kOpenV, kOpenV, kOpenV, kCloseV, kCloseV},
    /* prefix         */ {kOpenV, kOpenV, kOpenV, kOpenV, kOpenV, kOpenV},
    /* (              */ {kOpenV, kOpenV, kOpenV, kOpenV, kOpenV, kOpenV},
    /* )              */ {kSyntax, kSyntax, kRemoveParens, kCloseV, kCloseV, kCloseV},
    /* end            */ {kComplete, kCloseV, kSyntax, kCloseV, kCloseV, kCloseV},
    /* =              */ {kOpenV, kSyntax, kSyntax, kSyntax, kSyntax, kSyntax},
}};

int row_of(Group g) {
  switch (g) {
    case kAdditive:
      return 0;
    case kMultiplicative:
      return 1;
    case kPrefix:
      return 2;
    case kOpenGroup:
      return 3;
    case kCloseGroup:
      return 4;
    case kEndGroup:
      return 5;
    case kAssign:
      return 6;
    default:
      return -1;
  }
}

int column_of(Group g) {
  switch (g) {
    case kStart:
      return 0;
    case kAssign:
      return 1;
    case kOpenGroup:
      return 2;
    case kAdditive:
      return 3;
    case kMultiplicative:
      return 4;
    case kPrefix:
      return 5;
    default:
      return -1;  // a ")" left behind by a malformed group, as in (A B)
  }
}

// Position of the nearest code before pos that lies between 4 and 60.
int operator_position(const TokenList& list, int pos) {
  int p = pos - 1;
  while (p > 0 && !(list[p] >= code::kMarker && list[p] <= code::kLastOperator)) --p;
  return p;
}

TokenVerdict remove_parentheses(TokenList& list, int open_pos) {
  const int pos = workspace.token_pos;
  if (!is_operand(list[pos - 1])) fail_statement("ILLEGAL SYNTAX");
  replace_tokens(list, open_pos, 3, list[pos - 1]);
  return TokenVerdict::pass;
}

struct Completion {
  TokenCode operand;
  char target[2];
};

constexpr std::array<Completion, 5> kCompletions = {{
    {code::kB, {'b', 0}},
    {code::kC, {'c', 0}},
    {code::kIA, {'i', 'a'}},
    {code::kIB, {'i', 'b'}},
    {code::kIC, {'i', 'c'}},
}};

TokenVerdict complete_statement(TokenList& list) {
  if (workspace.token_pos != 2) fail_statement("ILLEGAL SYNTAX");
  const TokenCode operand = list[1];
  for (const Completion& row : kCompletions) {
    if (row.operand == operand) {
      workspace.plot_target[0] = row.target[0];
      if (row.target[1] != 0) workspace.plot_target[1] = row.target[1];
      return TokenVerdict::done;
    }
  }
  load_operand(operand, workspace.a);
  workspace.plot_target[0] = 'a';
  return TokenVerdict::done;
}

}  // namespace

TokenVerdict classify_token(TokenList& list) {
  const int pos = workspace.token_pos;
  const TokenCode cur = list[pos];
  if (is_operand(cur)) return TokenVerdict::pass;
  if (is_command(cur)) dispatch_command(list, pos);
  const int p = operator_position(list, pos);
  const int row = row_of(group_of(cur, false));
  const int column = column_of(group_of(list[p], p == 0));
  if (row < 0 || column < 0) fail_statement("ILLEGAL SYNTAX");
  switch (kVerdicts[row][column]) {
    case kOpenV:
      return TokenVerdict::open;
    case kCloseV:
      return TokenVerdict::close;
    case kRemoveParens:
      return remove_parentheses(list, p);
    case kComplete:
      return complete_statement(list);
    case kSyntax:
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
