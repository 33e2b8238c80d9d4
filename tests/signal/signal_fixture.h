#pragma once
// What the tests of the signal operations share: a fixture that puts the mode flags and the
// buffers back, the message of a statement abort, and arrays built from formulas or read from
// vexa.dat.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "interp/errors.h"
#include "interp/workspace.h"
#include "signal/program_data.h"
#include "support/run_program.h"

namespace vexa::test {

/// Mode flags off and buffers zeroed before and after each test.
class SignalTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }

  static void reset() {
    workspace.complex_flag = 0;
    workspace.fast_conv_flag = 0;
    workspace.operand_buffer1 = SignalArray{};
    workspace.operand_buffer2 = SignalArray{};
    workspace.array_stack.temp[0] = SignalArray{};
  }

  /// The operand buffers and the result temporary, as the evaluator passes them.
  static SignalArray& left() { return workspace.operand_buffer1; }
  static SignalArray& right() { return workspace.operand_buffer2; }
  static SignalArray& result() { return workspace.array_stack.temp[0]; }
};

/// The message of the statement abort that call ends with, or "(no abort)".
inline std::string abort_message(const std::function<void()>& call) {
  try {
    call();
  } catch (const StatementAbort& abort) {
    return abort.message != nullptr ? abort.message : "(no message)";
  }
  return "(no abort)";
}

/// An array whose point i is re_of(i) + i im_of(i).
inline SignalArray make_array(
    const std::function<double(int)>& re_of,
    const std::function<double(int)>& im_of = [](int) { return 0.0; }) {
  SignalArray array;
  for (int i = 0; i < kPoints; ++i) {
    array.re[i] = re_of(i);
    array.im[i] = im_of(i);
  }
  return array;
}

/// An array that is value at point (and 0 elsewhere).
inline SignalArray unit_at(int point, double value = 1.0) {
  return make_array([=](int i) { return i == point ? value : 0.0; });
}

/// The waveform of keyword as the built vexa.dat holds it, its imaginary parts all zero.
inline SignalArray waveform(std::string_view keyword) {
  SignalArray array{};
  FileHandle file(std::fopen(build_path("vexa.dat").c_str(), "rb"));
  for (std::size_t t = 0; t < kWaveformTables.size(); ++t) {
    if (keyword == kWaveformTables[t].keyword) {
      read_waveform_table(file.get(), static_cast<long>(t) * kWaveformTableBytes, array);
      return array;
    }
  }
  ADD_FAILURE() << "no waveform " << keyword;
  return array;
}

/// A result array filled with a value no operation produces, to see that all of it is written.
inline SignalArray stale_array() {
  return make_array([](int) { return -12345.5; }, [](int) { return 54321.25; });
}

}  // namespace vexa::test
