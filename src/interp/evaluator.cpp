#include "interp/evaluator.h"

#include "interp/array_table.h"
#include "interp/checker.h"
#include "interp/errors.h"
#include "interp/operator_table.h"
#include "interp/token_codes.h"
#include "signal/arithmetic.h"
#include "signal/operand_loader.h"

namespace vexa {
namespace {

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
  const double exponent = workspace.constant_table.value[literal_slot(exponent_code)];
  allocate_temp();
  power(exponent, workspace.operand_buffer1, result_temp());
  replace_tokens(list, pos - 1, 3, workspace.new_temp_code);
}

// A, B, C and their imaginary names all take the whole complex value; the statement goes on
// with the array's own name.
void apply_assignment(TokenList& list) {
  const int pos = workspace.start_pos;
  load_operand(list[pos + 1], workspace.operand_buffer1);
  const ArrayName* target = find_array_name(list[pos - 1]);
  if (target == nullptr) fail_statement("ASSIGNMENT NOT ALLOWED");
  copy_signal_array(workspace.operand_buffer1, workspace.*target->array);
  replace_tokens(list, pos - 1, 3, array_name_of(target->panel, ArrayPart::real).code);
}

}  // namespace

void evaluate_step(TokenList& list) {
  const Operator* row = find_operator(list[workspace.start_pos]);
  // The checker names only operators with an operation. Anything else there would be handed
  // back by every scan: end the statement instead of going round for ever.
  if (row == nullptr || row->step == Step::group) fail_statement("INTERNAL ERROR: NO OPERATION");
  switch (row->step) {
    case Step::group:
      return;  // refused above
    case Step::binary:
      return apply_binary(list, row->binary);
    case Step::unary_complex:
      workspace.complex_flag = 1;
      return apply_unary(list, row->unary);
    case Step::unary:
      return apply_unary(list, row->unary);
    case Step::power:
      return apply_power(list);
    case Step::assignment:
      return apply_assignment(list);
  }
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
  return temp_code(k);
}

int temp_index_of(TokenCode c) {
  if (!is_temp(c)) fatal_error("Array stack");
  workspace.stack_index = static_cast<std::int16_t>(temp_slot(c));
  return workspace.stack_index;
}

}  // namespace vexa
