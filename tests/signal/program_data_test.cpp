// vexa.dat as built: the checksum of its tables, each table against its shape's formula, the text
// regions against their sources; the line reader's rules; the readers' fatal errors; and the
// generator's refusal of texts that do not fit.

#include "signal/program_data.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "interp/errors.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

constexpr double kPi = std::numbers::pi;

std::string data_file() {
  return build_path("vexa.dat");
}

FileHandle open_file(const std::string& path) {
  FileHandle file(std::fopen(path.c_str(), "rb"));
  if (!file) ADD_FAILURE() << "cannot open " << path;
  return file;
}

/// The lines of a source text, split at line feeds.
std::vector<std::string> source_lines(const std::string& name) {
  std::string text = read_file(std::string(VEXA_SOURCE_DIR) + "/data/" + name);
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

/// The message of the fatal error call ends with, or "(no fatal error)".
std::string fatal_message(const std::function<void()>& call) {
  try {
    call();
  } catch (const FatalError& error) {
    return error.message;
  }
  return "(no fatal error)";
}

TEST(WaveformTable, EachWaveformHasOneCodeInTheRangeAndOneKeyword) {
  using Rows = std::array<WaveformTable, 2>;
  const std::pair<const char*, Rows> bad[] = {
      {"a code among the arrays", {{{"SINX", 100, Shape::sine}, {"NEW", 154, Shape::x}}}},
      {"a code among the operators", {{{"SINX", 100, Shape::sine}, {"NEW", 60, Shape::x}}}},
      {"two rows with one code", {{{"SINX", 100, Shape::sine}, {"NEW", 100, Shape::x}}}},
      {"two rows with one keyword", {{{"SINX", 100, Shape::sine}, {"SINX", 109, Shape::x}}}},
      {"an empty keyword", {{{"SINX", 100, Shape::sine}, {"", 109, Shape::x}}}},
      {"a row that names no shape", {{{"SINX", 100, Shape::sine}, {"NEW", 109, Shape::none}}}},
  };
  for (const auto& [fault, rows] : bad) EXPECT_FALSE(waveform_rows_sound(rows)) << fault;
  EXPECT_TRUE(waveform_rows_sound(Rows{{{"SINX", 100, Shape::sine}, {"NEW", 109, Shape::x}}}));
  // The text regions follow the tables, whatever their number.
  EXPECT_EQ(kHelpOffset, kWaveformCount * kWaveformTableBytes);
}

TEST(VexaDat, TablesHaveTheCommittedChecksum) {
  // FNV-1a 64 over the 81920 table bytes. A change here changes every user's waveforms: only
  // update the value on purpose (and check the C library's sin, cos, exp and log did not move).
  std::string bytes = read_file(data_file());
  ASSERT_GE(bytes.size(), static_cast<std::size_t>(kHelpOffset));
  std::uint64_t hash = 0xcbf29ce484222325ULL;
  for (long i = 0; i < kHelpOffset; ++i) {
    hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 0x100000001b3ULL;
  }
  EXPECT_EQ(hash, 0x1294c0475cabcf5aULL);
}

class WaveformShapes : public ::testing::Test {
 protected:
  void SetUp() override { file_ = open_file(data_file()); }

  /// The 256 values of the table of keyword, as the program reads them.
  std::array<double, kPoints> table(const std::string& keyword) {
    for (std::size_t t = 0; t < kWaveformTables.size(); ++t) {
      if (keyword == kWaveformTables[t].keyword) {
        SignalArray array;
        read_waveform_table(file_.get(), static_cast<long>(t) * kWaveformTableBytes, array);
        return array.re;
      }
    }
    ADD_FAILURE() << "no table " << keyword;
    return {};
  }

  /// Every point of keyword's table against shape(u), u the distance from point 128.
  void expect_shape(const std::string& keyword, const std::function<double(int)>& shape,
                    double tolerance) {
    auto values = table(keyword);
    for (int i = 0; i < kPoints; ++i) {
      EXPECT_NEAR(values[i], shape(i - 128), tolerance) << keyword << " at point " << i;
    }
  }

  FileHandle file_;
};

/// The formula of a shape with its factor n, as a function of u, and how close a table must
/// come to it; an empty formula for NOISE, whose values are checked by their statistics.
struct Formula {
  std::function<double(int)> shape;
  double tolerance;
};

Formula formula_of(Shape shape, int n) {
  switch (shape) {
    case Shape::sine:
      return {[n](int u) { return std::sin(n * 2 * kPi * u / 256); }, 1e-14};
    case Shape::cosine:
      return {[n](int u) { return std::cos(n * 2 * kPi * u / 256); }, 1e-14};
    case Shape::sinc:
      return {[n](int u) {
                double v = n * u / 16.0;
                return u == 0 ? 1.0 : std::sin(kPi * v) / (kPi * v);
              },
              1e-14};
    case Shape::gauss:
      return {[](int u) { return std::exp(-kPi * (u / 16.0) * (u / 16.0)); }, 1e-15};
    case Shape::loren:
      return {[](int u) { return 1 / (1 + (u / 8.0) * (u / 8.0)); }, 1e-15};
    case Shape::notch:
      return {[](int u) { return 1 - std::exp(-kPi * (u / 8.0) * (u / 8.0)); }, 1e-15};
    case Shape::expmx:
      return {[](int u) { return u > 0 ? std::exp(-u / 16.0) : u == 0 ? 0.5 : 0; }, 1e-15};
    case Shape::tri:
      return {[](int u) { return std::fmax(0, 1 - std::abs(u) / 32.0); }, 0};
    case Shape::x:
      return {[](int u) { return u / 128.0; }, 0};
    case Shape::heavy:
      return {[](int u) { return u < 0 ? 0 : u == 0 ? 0.5 : 1; }, 0};
    case Shape::sign:
      return {[](int u) { return u < 0 ? -1 : u == 0 ? 0 : 1; }, 0};
    case Shape::rect:
      return {[](int u) { return std::abs(u) < 16 ? 1 : std::abs(u) == 16 ? 0.5 : 0; }, 0};
    case Shape::del0:
      return {[](int u) { return u == 0 ? 1 : 0; }, 0};
    case Shape::iii:
      return {[](int u) { return (u + 128) % 16 == 0 ? 1 : 0; }, 0};
    case Shape::ii:
      return {[](int u) { return u == -16 || u == 16 ? 0.5 : 0; }, 0};
    case Shape::noise:
    case Shape::none:
      break;
  }
  return {};
}

TEST_F(WaveformShapes, EveryTableFollowsTheFormulaOfItsShape) {
  for (const WaveformTable& row : kWaveformTables) {
    if (row.shape == Shape::noise) continue;  // NoiseIsStandardGaussianNoise
    const Formula formula = formula_of(row.shape, row.n);
    if (!formula.shape) {
      ADD_FAILURE() << row.keyword << ": no formula for its shape in this test";
      continue;
    }
    expect_shape(row.keyword, formula.shape, formula.tolerance);
  }
}

TEST_F(WaveformShapes, KeyPointsAreExact) {
  struct Point {
    const char* keyword;
    int point;
    double value;
  };
  // Values a user reads off the plot and that the transforms rely on: exact, not merely close.
  const Point points[] = {
      {"SINX", 128, 0.0},  {"SINX", 192, 1.0},  {"SINX", 64, -1.0},   {"SINX", 0, 0.0},
      {"COSX", 128, 1.0},  {"COSX", 192, 0.0},  {"COS4X", 160, -1.0}, {"SIN2X", 192, 0.0},
      {"SINCX", 128, 1.0}, {"SINCX", 144, 0.0}, {"SINC4X", 132, 0.0}, {"GAUSS", 128, 1.0},
      {"RECT", 112, 0.5},  {"RECT", 144, 0.5},  {"RECT", 143, 1.0},   {"RECT", 145, 0.0},
      {"NOTCH", 128, 0.0}, {"LOREN", 136, 0.5}, {"EXPMX", 128, 0.5},  {"TRI", 144, 0.5},
      {"X", 0, -1.0},      {"II", 112, 0.5},    {"II", 144, 0.5},     {"III", 240, 1.0},
  };
  for (const Point& p : points) {
    EXPECT_EQ(table(p.keyword)[p.point], p.value) << p.keyword << " at point " << p.point;
  }
}

TEST_F(WaveformShapes, NoiseIsStandardGaussianNoise) {
  auto values = table("NOISE");
  double sum = 0, squares = 0;
  int within_one = 0;
  for (double v : values) sum += v;
  double mean = sum / kPoints;
  for (double v : values) {
    squares += (v - mean) * (v - mean);
    if (std::abs(v) <= 1) ++within_one;
  }
  EXPECT_NEAR(mean, 0.0, 1e-9);
  EXPECT_NEAR(squares / kPoints, 1.0, 1e-9);
  // A Gaussian puts 68% of its values within one standard deviation; 256 values stray a little.
  EXPECT_GT(within_one, 0.60 * kPoints);
  EXPECT_LT(within_one, 0.76 * kPoints);
  EXPECT_EQ(table("NOISE"), values);
}

TEST(VexaDat, TextRegionsHoldTheirSourcesAtTheirOffsets) {
  struct Region {
    const char* source;
    long offset;
    long size;
  };
  const Region regions[] = {{"help.txt", kHelpOffset, kHelpSize},
                            {"summary.txt", kSummaryOffset, kSummarySize},
                            {"title.txt", kTitleOffset, kTitleSize}};
  std::string bytes = read_file(data_file());
  // The title region is the last: the file ends with it.
  EXPECT_EQ(static_cast<long>(bytes.size()), kProgramDataSize);
  EXPECT_EQ(kTitleOffset + kTitleSize, kProgramDataSize);
  FileHandle file = open_file(data_file());
  for (const Region& region : regions) {
    SCOPED_TRACE(region.source);
    std::vector<std::string> expected = source_lines(region.source);
    seek_program_data(file.get(), region.offset);
    char line[kTextLineSize];
    for (const std::string& text : expected) {
      ASSERT_EQ(read_text_line(file.get(), line), static_cast<int>(text.size()));
      EXPECT_EQ(std::string(line), text);
    }
    long end = std::ftell(file.get());
    EXPECT_LE(end, region.offset + region.size);
    EXPECT_EQ(bytes.substr(end, region.offset + region.size - end),
              std::string(region.offset + region.size - end, '\0'));
  }
  EXPECT_GE(source_lines("help.txt").size(), 43u);
  EXPECT_GE(source_lines("summary.txt").size(), 24u);
  EXPECT_EQ(source_lines("title.txt").size(), 49u);
}

TEST(ReadTextLine, EndsAtTheMarkOrAfter79BytesAndReportsTheEndOfTheFile) {
  const TempDir dir("vexa-lines");
  const std::string path = dir.file("lines.dat");
  write_file(path, std::string("abc\a") + std::string(79, 'x') + "\a" + std::string(78, 'y') +
                       "\a\a" + std::string(80, 'z') + "tail");
  FileHandle file = open_file(path);
  struct Expected {
    int length;
    std::string text;
  };
  const Expected expected[] = {
      {3, "abc"},
      {79, std::string(79, 'x')},
      {0, ""},  // the mark after 79 characters is a line of its own
      {78, std::string(78, 'y')},
      {0, ""},
      {79, std::string(79, 'z')},
      {-1, ""},  // "ztail": the file ends before the line does
      {-1, ""},
  };
  char line[kTextLineSize];
  for (const Expected& e : expected) {
    EXPECT_EQ(read_text_line(file.get(), line), e.length);
    if (e.length >= 0) {
      EXPECT_EQ(std::string(line), e.text);
    }
  }
}

TEST(ReadWaveformTable, ShortFileOrBadOffsetIsFatal) {
  const TempDir dir("vexa-short");
  const std::string path = dir.file("vexa.dat");
  std::string bytes = read_file(data_file());
  write_file(path, bytes.substr(0, 39 * kWaveformTableBytes + 2047));
  FileHandle file = open_file(path);
  SignalArray array;
  EXPECT_EQ(
      fatal_message([&] { read_waveform_table(file.get(), 38 * kWaveformTableBytes, array); }),
      "(no fatal error)");
  EXPECT_EQ(
      fatal_message([&] { read_waveform_table(file.get(), 39 * kWaveformTableBytes, array); }),
      "READING PROGRAM FILES");
  EXPECT_EQ(fatal_message([&] { seek_program_data(file.get(), -1); }), "READING PROGRAM FILES");
  EXPECT_EQ(fatal_message([&] { seek_program_data(nullptr, 0); }), "READING PROGRAM FILES");
}

// Start-up takes only the file the generator writes: a regular file of its size. Anything else
// is noticed when it is opened, not when a table or a page is first read.
TEST(OpenProgramData, TakesOnlyARegularFileOfTheGeneratedSize) {
  const std::string built = read_file(data_file());
  ASSERT_EQ(static_cast<long>(built.size()), kProgramDataSize);
  struct Case {
    const char* label;
    std::function<void(const std::string&)> make;  ///< puts what the case names at the path
    bool opens;
  };
  const auto bytes = [](std::string text) {
    return [text](const std::string& path) { write_file(path, text); };
  };
  const Case cases[] = {
      {"as built", bytes(built), true},
      {"one byte short", bytes(built.substr(0, built.size() - 1)), false},
      {"one byte more", bytes(built + '\0'), false},
      {"empty", bytes(""), false},
      {"missing", [](const std::string&) {}, false},
      {"a directory", [](const std::string& path) { mkdir(path.c_str(), 0755); }, false},
      {"a FIFO, refused without waiting for a writer",
       [](const std::string& path) { mkfifo(path.c_str(), 0644); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const TempDir dir("vexa-open-data");
    const std::string path = dir.file("vexa.dat");
    c.make(path);
    EXPECT_EQ(open_program_data(path.c_str()) != nullptr, c.opens);
  }
}

// ---------------------------------------------------------------------------------------------
// The generator, run as the build runs it, on a copy of the texts.

class Generator : public ::testing::Test {
 public:
  void SetUp() override {
    // A case of a table calls SetUp again: the texts are copied afresh into a new directory.
    texts_dir_.emplace("vexa-texts");
    dir_ = texts_dir_->path();
    for (const char* name : {"help.txt", "summary.txt", "title.txt"}) {
      write_file(dir_ + "/" + name, read_file(std::string(VEXA_SOURCE_DIR) + "/data/" + name));
    }
  }

  ProgramResult generate() {
    RunOptions options;
    options.args = {dir_, output()};
    return run_program(build_path("generate_vexa_dat"), options);
  }

  std::string output() const { return dir_ + "/out.dat"; }

  /// Replaces line (1-based) of a text with text.
  void set_line(const std::string& name, std::size_t number, const std::string& text) {
    std::vector<std::string> lines = source_lines(name);
    lines.at(number - 1) = text;
    write_lines(name, lines);
  }

  void write_lines(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    write_file(dir_ + "/" + name, text);
  }

  std::optional<TempDir> texts_dir_;
  std::string dir_;
};

TEST_F(Generator, SameTextsGiveTheSameFile) {
  ProgramResult result = generate();
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_TRUE(read_file(output()) == read_file(data_file()));
}

TEST_F(Generator, RefusesTextsThatDoNotFit) {
  struct Case {
    std::function<void(Generator&)> spoil;
    std::string message;
  };
  const Case cases[] = {
      {[](Generator& g) { g.set_line("help.txt", 5, std::string(79, 'w')); },
       "help.txt:5: line is 79 characters long; at most 78 fit"},
      {[](Generator& g) { g.set_line("summary.txt", 2, "a\tb"); },
       "summary.txt:2: column 2 holds the byte 9; only printable ASCII (32 to 126) is allowed"},
      {[](Generator& g) { g.set_line("title.txt", 3, "crlf\r"); },
       "title.txt:3: column 5 holds the byte 13; only printable ASCII (32 to 126) is allowed"},
      {[](Generator& g) {
         auto lines = source_lines("title.txt");
         lines.pop_back();
         g.write_lines("title.txt", lines);
       },
       "title.txt: has 48 lines; it needs exactly 49"},
      {[](Generator& g) { g.write_lines("summary.txt", std::vector<std::string>(23, "s")); },
       "summary.txt: has 23 lines; it needs at least 24"},
      {[](Generator& g) {
         g.write_lines("help.txt", std::vector<std::string>(43, std::string(51, 'h')));
       },
       "help.txt: 36 bytes too long for the help region of vexa.dat, which holds 2200 bytes; the "
       "text needs 2236 with its line ends"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    SetUp();
    c.spoil(*this);
    write_file(output(), "stale");
    ProgramResult result = generate();
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "generate_vexa_dat: " + dir_ + "/" + c.message + "\n");
    EXPECT_EQ(read_file(output()), "") << "no file is left behind";
  }
}

}  // namespace
}  // namespace vexa::test
