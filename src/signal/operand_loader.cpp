#include "signal/operand_loader.h"

#include "interp/array_table.h"
#include "interp/errors.h"
#include "interp/token_codes.h"
#include "signal/point_copy.h"
#include "signal/program_data.h"

namespace vexa {
namespace {

/// The working array of an array code, or nullptr: A, B and C stand for their arrays as
/// operands, IA, IB and IC for none.
const SignalArray* working_array(TokenCode c) {
  const ArrayName* name = find_array_name(c);
  if (name == nullptr || name->part != ArrayPart::real) return nullptr;
  return &(workspace.*name->array);
}

void fill_literal(double value, SignalArray& destination) {
  fill_points(value, destination.re.data());
  fill_points(0.0, destination.im.data());
}

void fill_waveform(const std::array<double, kPoints>& table, SignalArray& destination) {
  copy_points(table.data(), destination.re.data());
  fill_points(0.0, destination.im.data());
}

}  // namespace

void load_waveform_tables() {
  SignalArray scratch;
  for (int t = 0; t < kWaveformCount; ++t) {
    read_waveform_table(workspace.program_data_file.get(), t * kWaveformTableBytes, scratch);
    workspace.waveform_tables[t] = scratch.re;
  }
}

void copy_signal_array(const SignalArray& source, SignalArray& destination) {
  // Source and destination may be the same array, which is then already the copy.
  if (&source == &destination) return;
  copy_points(source.re.data(), destination.re.data());
  copy_points(source.im.data(), destination.im.data());
}

void load_operand(TokenCode c, SignalArray& destination) {
  if (const SignalArray* array = working_array(c)) {
    copy_signal_array(*array, destination);
  } else if (is_temp(c)) {
    copy_signal_array(workspace.array_stack.temp[temp_slot(c)], destination);
  } else if (is_literal(c)) {
    fill_literal(workspace.constant_table.value[literal_slot(c)], destination);
  } else if (long offset = waveform_offset(c); offset >= 0) {
    fill_waveform(workspace.waveform_tables[offset / kWaveformTableBytes], destination);
  } else {
    fail_statement("FUNCTION NOT FOUND");
  }
}

}  // namespace vexa
