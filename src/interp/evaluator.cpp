#include "interp/evaluator.h"

#include <array>

#include "interp/checker.h"
#include "interp/errors.h"
#include "interp/keyword_table.h"
#include "signal/arithmetic.h"
#include "signal/calculus.h"
#include "signal/convolution.h"
#include "signal/fourier.h"
#include "signal/operand_loader.h"
#include "signal/pointwise.h"
#include "signal/polar.h"

namespace vexa {
namespace {

enum class Step { binary, unary, unary_complex, power, assignment };

struct DispatchRow {
  TokenCode code;
  Step step;
  BinaryHandler binary;
  UnaryHandler unary;
};

constexpr DispatchRow bin(TokenCode c, BinaryHandler h) {
  return {c, Step::binary, h, nullptr};
}
constexpr DispatchRow un(TokenCode c, UnaryHandler h) {
  return {c, Step::unary, nullptr, h};
}

// The operation of every operator code. AMP and RE switch COMPLEX on before they run.
constexpr std::array<DispatchRow, 29> kDispatchTable = {{
    bin(5, sum),
    bin(6, difference),
    bin(7, quotient),
    bin(8, product),
    bin(12, convolution),
    bin(13, correlation),
    un(20, fourier_transform),
    un(21, inverse_fourier_transform),
    un(22, hartley_transform),
    un(23, inverse_hartley_transform),
    {24, Step::unary_complex, nullptr, to_amplitude_phase},
    {26, Step::unary_complex, nullptr, to_real_imaginary},
    un(28, derivative),
    un(30, integral),
    un(31, smooth),
    un(32, force_end_condition),
    un(34, absolute_value),
    un(36, truncate_to_integer),
    un(38, shift_up),
    un(40, shift_down),
    un(42, mirror),
    {44, Step::power, nullptr, nullptr},
    un(46, square_root),
    un(48, decimal_log),
    un(50, ten_to_the),
    un(52, complex_conjugate),
    un(54, natural_log),
    un(60, exponential),
    {9, Step::assignment, nullptr, nullptr},
}};

SignalArray& result_temp() {
  return workspace.array_stack.temp[workspace.stack_index];
}

void apply_binary(TokenList& list, BinaryHandler handler) {
  const int pos = workspace.start_pos;
  load_operand(list[pos - 1], workspace.operand_buffer1);
  load_operand(list[pos + 1], workspace.operand_buffer2);
  allocate_temp();
  handler(workspace.operand_buffer1, workspace.operand_buffer2, result_temp());
  replace_tokens(list, pos - 1, 3, workspace.new_temp_code);
}

void apply_unary(TokenList& list, UnaryHandler handler) {
  const int pos = workspace.start_pos;
  load_operand(list[pos + 1], workspace.operand_buffer1);
  allocate_temp();
  handler(workspace.operand_buffer1, result_temp());
  replace_tokens(list, pos, 2, workspace.new_temp_code);
}

void apply_power(TokenList& list) {
  const int pos = workspace.start_pos;
  load_operand(list[pos - 1], workspace.operand_buffer1);
  const TokenCode exponent_code = list[pos + 1];
  if (!is_literal(exponent_code)) fail_statement("NON-SCALAR POWER");
  const double exponent = workspace.constant_table.value[exponent_code - code::kFirstLiteral];
  allocate_temp();
  power(exponent, workspace.operand_buffer1, result_temp());
  replace_tokens(list, pos - 1, 3, workspace.new_temp_code);
}

struct AssignmentTarget {
  TokenCode target;
  SignalArray Workspace::*array;
  TokenCode left_code;
};

// A, B, C and their imaginary names all take the whole complex value.
constexpr std::array<AssignmentTarget, 6> kTargets = {{
    {code::kA, &Workspace::a, code::kA},
    {code::kIA, &Workspace::a, code::kA},
    {code::kB, &Workspace::b, code::kB},
    {code::kIB, &Workspace::b, code::kB},
    {code::kC, &Workspace::c, code::kC},
    {code::kIC, &Workspace::c, code::kC},
}};

void apply_assignment(TokenList& list) {
  const int pos = workspace.start_pos;
  load_operand(list[pos + 1], workspace.operand_buffer1);
  for (const AssignmentTarget& row : kTargets) {
    if (row.target == list[pos - 1]) {
      copy_signal_array(workspace.operand_buffer1, workspace.*row.array);
      replace_tokens(list, pos - 1, 3, row.left_code);
      return;
    }
  }
  fail_statement("ASSIGNMENT NOT ALLOWED");
}

}  // namespace

void evaluate_step(TokenList& list) {
  const TokenCode op = list[workspace.start_pos];
  for (const DispatchRow& row : kDispatchTable) {
    if (row.code != op) continue;
    switch (row.step) {
      case Step::binary:
        return apply_binary(list, row.binary);
      case Step::unary_complex:
        workspace.complex_flag = 1;
        return apply_unary(list, row.unary);
      case Step::unary:
        return apply_unary(list, row.unary);
      case Step::power:
        return apply_power(list);
      case Step::assignment:
        return apply_assignment(list);
    }
  }
  // "(", ")" or an operand at start_pos: a removed parenthesis; the next scan goes on.
}

void run_statement(TokenList& list) {
  while (check_statement(list) == CheckResult::step) evaluate_step(list);
}

void replace_tokens(TokenList& list, int i, int n, TokenCode code) {
  int end = i + n;
  for (int k = i; k < end && k < kTokenListSize; ++k) {
    if (is_temp(list[k])) workspace.array_stack.in_use[temp_index_of(list[k])] = 0;
  }
  list[i] = code;
  if (is_temp(code)) workspace.array_stack.in_use[temp_index_of(code)] = kInUse;
  int to = i + 1;
  for (int from = end; from < kTokenListSize; ++from, ++to) {
    list[to] = list[from];
    if (list[from] == code::kEnd) break;
  }
  workspace.token_pos = static_cast<std::int16_t>(workspace.token_pos - n + 1);
}

void allocate_temp() {
  for (int k = 0; k < kSlots; ++k) {
    if (workspace.array_stack.in_use[k] == 0) {
      workspace.stack_index = static_cast<std::int16_t>(k);
      workspace.array_stack.in_use[k] = kInUse;
      workspace.new_temp_code = temp_code_of(k);
      return;
    }
  }
  fail_statement("EXPRESSION TOO COMPLEX");
}

TokenCode temp_code_of(int k) {
  if (k < 0 || k >= kSlots) fatal_error("Array stack");
  return static_cast<TokenCode>(code::kFirstTemp + 2 * k);
}

int temp_index_of(TokenCode c) {
  if (!is_temp(c)) fatal_error("Array stack");
  workspace.stack_index = static_cast<std::int16_t>((c - code::kFirstTemp) / 2);
  return workspace.stack_index;
}

}  // namespace vexa
