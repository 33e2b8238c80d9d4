#include "signal/operand_loader.h"

#include "interp/errors.h"
#include "signal/program_data.h"

namespace vexa {
namespace {

/// Codes of the working arrays A, B and C.
constexpr TokenCode kCodeA = 154;
constexpr TokenCode kCodeB = 156;
constexpr TokenCode kCodeC = 158;

/// Temporary k of the ArrayStack stands as 208 + 2k; literal j of the ConstantTable as 300 + j.
constexpr TokenCode kFirstTemporary = 208;
constexpr TokenCode kFirstLiteral = 300;

/// The working array of an array code, or nullptr.
const SignalArray* working_array(TokenCode code) {
  switch (code) {
    case kCodeA:
      return &workspace.a;
    case kCodeB:
      return &workspace.b;
    case kCodeC:
      return &workspace.c;
    default:
      return nullptr;
  }
}

/// The temporary of a temporary code (even codes 208 to 226 only), or nullptr.
const SignalArray* temporary(TokenCode code) {
  int k = code - kFirstTemporary;
  if (k < 0 || k % 2 != 0 || k / 2 >= kSlots) return nullptr;
  return &workspace.array_stack.temp[k / 2];
}

/// Slot of a literal code, or -1.
int literal_slot(TokenCode code) {
  int j = code - kFirstLiteral;
  return j >= 0 && j < kSlots ? j : -1;
}

void fill_literal(double value, SignalArray& destination) {
  for (int i = 0; i < kPoints; ++i) destination.re[i] = value;
  for (int i = 0; i < kPoints; ++i) destination.im[i] = 0.0;
}

}  // namespace

void copy_signal_array(const SignalArray& source, SignalArray& destination) {
  // Point by point, real part then imaginary part; source and destination may be the same array.
  for (int i = 0; i < kPoints; ++i) {
    destination.re[i] = source.re[i];
    destination.im[i] = source.im[i];
  }
}

void load_operand(TokenCode code, SignalArray& destination) {
  if (const SignalArray* array = working_array(code)) {
    copy_signal_array(*array, destination);
  } else if (const SignalArray* temp = temporary(code)) {
    copy_signal_array(*temp, destination);
  } else if (int j = literal_slot(code); j >= 0) {
    fill_literal(workspace.constant_table.value[j], destination);
  } else if (long offset = waveform_offset(code); offset >= 0) {
    read_waveform_table(workspace.program_data_file.get(), offset, destination);
  } else {
    fail_statement("FUNCTION NOT FOUND");
  }
}

}  // namespace vexa
