// Writes vexa.dat, the program data file: the waveform tables computed here, then the help
// text, the opening summary and the title pages taken from the text files of a directory.
//
//   generate_vexa_dat TEXT_DIR OUTPUT
//
// TEXT_DIR holds help.txt, summary.txt and title.txt: one screen line a line, lines separated by
// a line feed. Each text is checked against its region (size, line count, line length, printable
// characters); on any fault the program names the file and line, writes nothing and exits with
// status 1. The output is the same bytes on every build: the tables use only arithmetic, the C
// library's sin, cos, exp, log and sqrt, and a pseudo-random generator written out here.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>
#include <string>
#include <vector>

#include "signal/program_data.h"

namespace {

using Table = std::array<double, vexa::kPoints>;
using Bytes = std::vector<unsigned char>;

constexpr double kPi = std::numbers::pi;

/// A text file or output that cannot be used: the message names the file and, where known, the
/// line.
struct GeneratorError {
  std::string message;
};

// ---------------------------------------------------------------------------------------------
// Waveform tables. u is the distance of a point from the origin, point 128.

/// sin(2 pi m / 256) for a whole number of 256ths of a turn, reduced to the first quadrant so that
/// the tables are exactly odd and even where they should be and zero where the sine is zero.
double sine_of_turns(int m) {
  m = ((m % 256) + 256) % 256;
  int quadrant = m / 64;
  int r = m % 64;
  if (quadrant % 2 == 1) r = 64 - r;
  double value = r == 64 ? 1.0 : std::sin(kPi * r / 128.0);
  if (value == 0.0) return 0.0;
  return quadrant >= 2 ? -value : value;
}

/// sin(n x) with x = 2 pi u / 256: n whole periods across the array.
Table sine_table(int n) {
  Table t{};
  for (int i = 0; i < vexa::kPoints; ++i) t[i] = sine_of_turns(n * (i - vexa::kOrigin));
  return t;
}

/// cos(n x) with x = 2 pi u / 256.
Table cosine_table(int n) {
  Table t{};
  for (int i = 0; i < vexa::kPoints; ++i) t[i] = sine_of_turns(n * (i - vexa::kOrigin) + 64);
  return t;
}

/// sin(pi v) / (pi v) with v = n u / 16, and 1 at the origin; pi v is 8 n u 256ths of a turn.
Table sinc_table(int n) {
  Table t{};
  for (int i = 0; i < vexa::kPoints; ++i) {
    int u = i - vexa::kOrigin;
    t[i] = u == 0 ? 1.0 : sine_of_turns(8 * n * u) / (kPi * n * u / 16.0);
  }
  return t;
}

/// A table of a shape given as a function of u.
template <typename Shape>
Table shape_table(Shape shape) {
  Table t{};
  for (int i = 0; i < vexa::kPoints; ++i) t[i] = shape(i - vexa::kOrigin);
  return t;
}

/// splitmix64: a small generator with a fixed, published step, the same on every machine.
struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  /// Uniform in (0, 1]: never 0, so its logarithm is finite.
  double uniform_open() { return static_cast<double>((next() >> 11) + 1) * 0x1.0p-53; }
};

/// Gaussian noise by the Box-Muller transform (pairs of values), then shifted and scaled so that
/// the 256 values themselves have mean 0 and variance 1 (a raw sample of 256 strays by several
/// percent, and users take the variance of NOISE at its word).
Table noise_table() {
  SplitMix64 generator{0x56455841'2E444154ULL};  // "VEXA.DAT"
  Table t{};
  for (int i = 0; i < vexa::kPoints; i += 2) {
    double radius = std::sqrt(-2.0 * std::log(generator.uniform_open()));
    double angle = 2.0 * kPi * generator.uniform_open();
    t[i] = radius * std::cos(angle);
    t[i + 1] = radius * std::sin(angle);
  }
  double sum = 0.0;
  for (double value : t) sum += value;
  double mean = sum / vexa::kPoints;
  double squares = 0.0;
  for (double& value : t) {
    value -= mean;
    squares += value * value;
  }
  double scale = std::sqrt(squares / vexa::kPoints);
  for (double& value : t) value /= scale;
  return t;
}

/// The table of a waveform, computed from its shape.
Table waveform(const vexa::WaveformTable& row) {
  using vexa::Shape;
  switch (row.shape) {
    case Shape::sine:
      return sine_table(row.n);
    case Shape::cosine:
      return cosine_table(row.n);
    case Shape::sinc:
      return sinc_table(row.n);
    case Shape::expmx:
      return shape_table([](int u) { return u > 0 ? std::exp(-u / 16.0) : u == 0 ? 0.5 : 0.0; });
    case Shape::gauss:
      return shape_table([](int u) { return std::exp(-kPi * (u / 16.0) * (u / 16.0)); });
    case Shape::loren:
      return shape_table([](int u) { return 1.0 / (1.0 + (u / 8.0) * (u / 8.0)); });
    case Shape::x:
      return shape_table([](int u) { return u / 128.0; });
    case Shape::del0:
      return shape_table([](int u) { return u == 0 ? 1.0 : 0.0; });
    case Shape::notch:
      // One minus a Gaussian half as wide as GAUSS: 0 at the origin, within 4e-6 of 1 from
      // |u| = 16 on, and smooth (no step for the transform to ring on).
      return shape_table([](int u) { return 1.0 - std::exp(-kPi * (u / 8.0) * (u / 8.0)); });
    case Shape::rect:
      return shape_table([](int u) {
        return std::abs(u) < 16 ? 1.0 : std::abs(u) == 16 ? 0.5 : 0.0;
      });
    case Shape::tri:
      return shape_table([](int u) { return std::max(0.0, 1.0 - std::abs(u) / 32.0); });
    case Shape::heavy:
      return shape_table([](int u) { return u < 0 ? 0.0 : u == 0 ? 0.5 : 1.0; });
    case Shape::sign:
      return shape_table([](int u) { return u < 0 ? -1.0 : u == 0 ? 0.0 : 1.0; });
    case Shape::iii:
      return shape_table([](int u) { return u % 16 == 0 ? 1.0 : 0.0; });
    case Shape::ii:
      return shape_table([](int u) { return std::abs(u) == 16 ? 0.5 : 0.0; });
    case Shape::noise:
      return noise_table();
    case Shape::none:
      break;
  }
  throw GeneratorError{std::string("no shape for the waveform ") + row.keyword};
}

/// Appends value as 8 bytes, least significant first, whatever the host's byte order.
void append_little_endian(Bytes& out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  for (int b = 0; b < 8; ++b) out.push_back(static_cast<unsigned char>(bits >> (8 * b)));
}

void append_tables(Bytes& out) {
  for (const vexa::WaveformTable& entry : vexa::kWaveformTables) {
    for (double value : waveform(entry)) append_little_endian(out, value);
  }
}

// ---------------------------------------------------------------------------------------------
// Text regions.

/// One text region: its source file, where it starts, its size and how many lines it needs.
struct TextRegion {
  const char* name;
  const char* file;
  long offset;
  long size;
  int min_lines;
  bool exact_lines;
};

constexpr std::array<TextRegion, 3> kTextRegions = {{
    {"help", "help.txt", vexa::kHelpOffset, vexa::kHelpSize, vexa::kHelpLines, false},
    {"summary", "summary.txt", vexa::kSummaryOffset, vexa::kSummarySize, vexa::kSummaryLines,
     false},
    {"title", "title.txt", vexa::kTitleOffset, vexa::kTitleSize, vexa::kTitleLines, true},
}};

/// Longest line the reader gives back whole with its terminator.
constexpr std::size_t kMaxLineLength = vexa::kLineLimit - 1;

std::string read_whole_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GeneratorError{path + ": cannot be read"};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// The lines of a text: separated by line feeds; a final line feed ends the last line.
std::vector<std::string> split_lines(const std::string& text) {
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

std::string where(const std::string& path, std::size_t line_index) {
  return path + ":" + std::to_string(line_index + 1) + ": ";
}

void check_line(const std::string& path, std::size_t index, const std::string& line) {
  if (line.size() > kMaxLineLength) {
    throw GeneratorError{where(path, index) + "line is " + std::to_string(line.size()) +
                         " characters long; at most " + std::to_string(kMaxLineLength) + " fit"};
  }
  for (std::size_t col = 0; col < line.size(); ++col) {
    auto c = static_cast<unsigned char>(line[col]);
    if (c < 32 || c > 126) {
      throw GeneratorError{where(path, index) + "column " + std::to_string(col + 1) +
                           " holds the byte " + std::to_string(c) +
                           "; only printable ASCII (32 to 126) is allowed"};
    }
  }
}

void check_line_count(const std::string& path, const TextRegion& region, std::size_t count) {
  bool wrong = region.exact_lines ? count != static_cast<std::size_t>(region.min_lines)
                                  : count < static_cast<std::size_t>(region.min_lines);
  if (!wrong) return;
  throw GeneratorError{path + ": has " + std::to_string(count) + " lines; it needs " +
                       (region.exact_lines ? "exactly " : "at least ") +
                       std::to_string(region.min_lines)};
}

/// Appends a region: each line followed by the byte 7, then zero bytes up to its fixed size
/// (the readers take only the lines they show, so the padding is never read as text).
void append_region(Bytes& out, const std::string& text_dir, const TextRegion& region) {
  std::string path = text_dir + "/" + region.file;
  std::vector<std::string> lines = split_lines(read_whole_file(path));
  check_line_count(path, region, lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    check_line(path, i, lines[i]);
    out.insert(out.end(), lines[i].begin(), lines[i].end());
    out.push_back(static_cast<unsigned char>(vexa::kLineEnd));
  }
  long used = static_cast<long>(out.size()) - region.offset;
  if (used > region.size) {
    throw GeneratorError{path + ": " + std::to_string(used - region.size) +
                         " bytes too long for the " + region.name + " region of vexa.dat, which " +
                         "holds " + std::to_string(region.size) + " bytes; the text needs " +
                         std::to_string(used) + " with its line ends"};
  }
  out.resize(static_cast<std::size_t>(region.offset + region.size), 0);
}

Bytes build_file(const std::string& text_dir) {
  Bytes out;
  append_tables(out);
  for (const TextRegion& region : kTextRegions) {
    if (static_cast<long>(out.size()) != region.offset) {
      throw GeneratorError{std::string(region.file) + ": region does not start at its offset"};
    }
    append_region(out, text_dir, region);
  }
  if (static_cast<long>(out.size()) != vexa::kProgramDataSize) {
    throw GeneratorError{"the regions do not end at the size of the file"};
  }
  return out;
}

void write_output(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw GeneratorError{path + ": cannot be written"};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: generate_vexa_dat TEXT_DIR OUTPUT\n";
    return 2;
  }
  const std::string output = argv[2];
  // A stale file from an earlier build must not survive a failed one.
  std::remove(output.c_str());
  try {
    write_output(output, build_file(argv[1]));
  } catch (const GeneratorError& error) {
    std::remove(output.c_str());
    std::cerr << "generate_vexa_dat: " << error.message << "\n";
    return 1;
  }
  return 0;
}
