// Every row of the operand table: arrays and temporaries copied whole, literals and waveforms
// with imaginary parts of exactly 0.0, anything else refused with the destination untouched; and
// a vexa.dat too short for the table named.

#include "signal/operand_loader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "signal/program_data.h"
#include "signal_fixture.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

/// The table at offset, decoded from the file's bytes (8 bytes a value, least significant first).
std::array<double, kPoints> table_in_file(const std::string& bytes, long offset) {
  std::array<double, kPoints> values{};
  for (int i = 0; i < kPoints; ++i) {
    std::uint64_t bits = 0;
    for (int b = 0; b < 8; ++b) {
      bits |= std::uint64_t{static_cast<unsigned char>(bytes.at(offset + 8 * i + b))} << (8 * b);
    }
    std::memcpy(&values[i], &bits, sizeof bits);
  }
  return values;
}

class LoadOperand : public SignalTest {
 protected:
  void SetUp() override {
    SignalTest::SetUp();
    open_program_data(build_path("vexa.dat"));
    destination_ = stale_array();
  }
  void TearDown() override {
    workspace.program_data_file.reset();
    workspace.a = workspace.b = workspace.c = SignalArray{};
    for (SignalArray& temp : workspace.array_stack.temp) temp = SignalArray{};
    workspace.constant_table.value = {};
    SignalTest::TearDown();
  }

  static void open_program_data(const std::string& path) {
    workspace.program_data_file.reset(std::fopen(path.c_str(), "rb"));
    ASSERT_TRUE(workspace.program_data_file) << path;
    load_waveform_tables();
  }

  static void expect_equal(const SignalArray& actual, const SignalArray& expected) {
    EXPECT_EQ(actual.re, expected.re);
    EXPECT_EQ(actual.im, expected.im);
  }

  SignalArray destination_;
};

TEST_F(LoadOperand, ArraysAndTemporariesAreCopiedWhole) {
  struct Row {
    TokenCode code;
    SignalArray* source;
  };
  std::vector<Row> rows = {{154, &workspace.a}, {156, &workspace.b}, {158, &workspace.c}};
  for (int k = 0; k < kSlots; ++k) {
    rows.push_back({static_cast<TokenCode>(208 + 2 * k), &workspace.array_stack.temp[k]});
  }
  for (std::size_t r = 0; r < rows.size(); ++r) {
    *rows[r].source = make_array([r](int i) { return 1000.0 * r + i; },
                                 [r](int i) { return -0.5 * i - static_cast<double>(r); });
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    destination_ = stale_array();
    load_operand(row.code, destination_);
    expect_equal(destination_, *row.source);
  }
}

TEST_F(LoadOperand, LiteralsFillTheRealPartsAndZeroTheImaginary) {
  for (int j = 0; j < kSlots; ++j) workspace.constant_table.value[j] = 2.5 * j - 7.0;
  for (int j = 0; j < kSlots; ++j) {
    SCOPED_TRACE(j);
    destination_ = stale_array();
    load_operand(static_cast<TokenCode>(300 + j), destination_);
    expect_equal(destination_, make_array([j](int) { return 2.5 * j - 7.0; }));
  }
}

TEST_F(LoadOperand, WaveformsAreTheirTablesWithZeroImaginaryParts) {
  std::string bytes = read_file(build_path("vexa.dat"));
  for (std::size_t t = 0; t < kWaveformTables.size(); ++t) {
    SCOPED_TRACE(kWaveformTables[t].keyword);
    destination_ = stale_array();
    load_operand(kWaveformTables[t].code, destination_);
    EXPECT_EQ(destination_.re, table_in_file(bytes, static_cast<long>(t) * 2048));
    EXPECT_EQ(destination_.im, SignalArray{}.im);
  }
  SignalArray again = stale_array();
  load_operand(152, again);  // NOISE is a stored table: the same on every use
  load_operand(152, destination_);
  expect_equal(again, destination_);
}

TEST_F(LoadOperand, CodesWithoutAnOperandAreRefusedAndChangeNothing) {
  // The imaginary parts, odd codes between the temporaries, the neighbours of every range,
  // operators and commands; then every code of the waveform range without a table.
  std::vector<TokenCode> codes = {160, 162, 164, 99,  153, 155, 157,  159,  165,
                                  207, 209, 225, 227, 228, 299, 310,  0,    4,
                                  9,   20,  44,  400, 420, -1,  -208, 32767};
  for (TokenCode c = code::kFirstWaveform; c <= code::kLastWaveform; ++c) {
    if (waveform_offset(c) < 0) codes.push_back(c);
  }
  EXPECT_GT(codes.size(), 26u) << "the waveform range has free codes";
  for (TokenCode code : codes) {
    SCOPED_TRACE(code);
    EXPECT_EQ(abort_message([&] { load_operand(code, destination_); }), "FUNCTION NOT FOUND");
    expect_equal(destination_, stale_array());
  }
}

TEST_F(LoadOperand, WaveformsComeFromTheTablesReadAtOpeningNotFromTheFile) {
  // Once read, a waveform is the same however the file changes: its operand reads no file.
  const SignalArray expected = [&] {
    SignalArray array;
    load_operand(152, array);
    return array;
  }();
  workspace.program_data_file.reset();
  load_operand(152, destination_);
  expect_equal(destination_, expected);
}

TEST_F(LoadOperand, ProgramDataTooShortForTheLastTableIsFatalWhenRead) {
  const TempDir dir("vexa-loader");
  const std::string path = dir.file("vexa.dat");
  // SINC9X is table 39 at 79872: cut the file one byte short of its end.
  write_file(path, read_file(build_path("vexa.dat")).substr(0, 79872 + 2047));
  workspace.program_data_file.reset(std::fopen(path.c_str(), "rb"));
  ASSERT_TRUE(workspace.program_data_file);
  try {
    load_waveform_tables();
    ADD_FAILURE() << "no fatal error";
  } catch (const FatalError& error) {
    EXPECT_STREQ(error.message, "READING PROGRAM FILES");
  }
}

TEST(CopySignalArray, CopiesBothParts) {
  SignalArray source = make_array([](int i) { return i * 0.25; }, [](int i) { return -i - 0.5; });
  SignalArray destination = stale_array();
  copy_signal_array(source, destination);
  EXPECT_EQ(destination.re, source.re);
  EXPECT_EQ(destination.im, source.im);
}

}  // namespace
}  // namespace vexa::test
