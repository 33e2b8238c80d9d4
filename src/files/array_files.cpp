#include "files/array_files.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "display/message_line.h"
#include "display/number_format.h"
#include "files/number_reader.h"
#include "interp/errors.h"
#include "interp/workspace.h"
#include "platform/pc/file_checks.h"
#include "platform/replacement_file.h"
#include "platform/written_files.h"

namespace vexa {
namespace {

/// One of the six files: the part it holds, its name and the progress texts.
struct ArrayDataFile {
  SignalArray Workspace::*array;
  std::array<double, kPoints> SignalArray::*part;
  const char* name;
  const char* save_text;
  const char* restore_text;
};

/// The files in the order both commands work through them.
constexpr std::array<ArrayDataFile, 6> kArrayDataFiles = {{
    {&Workspace::a, &SignalArray::re, "a.dat", "saving A to A.DAT", "restoring A from A.DAT"},
    {&Workspace::b, &SignalArray::re, "b.dat", "saving B to B.DAT", "restoring B from B.DAT"},
    {&Workspace::c, &SignalArray::re, "c.dat", "saving C to C.DAT", "restoring C from C.DAT"},
    {&Workspace::a, &SignalArray::im, "ia.dat", "saving IA to IA.DAT", "restoring IA from IA.DAT"},
    {&Workspace::b, &SignalArray::im, "ib.dat", "saving IB to IB.DAT", "restoring IB from IB.DAT"},
    {&Workspace::c, &SignalArray::im, "ic.dat", "saving IC to IC.DAT", "restoring IC from IC.DAT"},
}};

constexpr const char* kWriteError = "ERROR WRITING DATA FILE";
constexpr const char* kReadError = "ERROR READING DATA FILE";

/// Room for one line: "-1.234567E-308" and CR LF.
constexpr std::size_t kLineSize = 32;

std::array<double, kPoints>& values_of(const ArrayDataFile& file) {
  return workspace.*file.array.*file.part;
}

/// One line of a saved file: the value as "%E" with a three-digit exponent, then CR LF. The C
/// library writes infinities as INF and -INF; every NaN is written as NAN, whatever its sign bit.
std::size_t format_line(double value, char (&line)[kLineSize]) {
  std::size_t length = 0;
  if (std::isnan(value)) {
    std::strcpy(line, "NAN");
    length = 3;
  } else {
    length = static_cast<std::size_t>(format_number(line, kLineSize - 2, "%E", value));
  }
  line[length++] = '\r';
  line[length++] = '\n';
  return length;
}

/// A file not written names itself and the reason on standard error, under the message line's
/// error.
[[noreturn]] void fail_save(const ArrayDataFile& file, const platform::ReplacementFile& out) {
  std::fprintf(stderr, "vexa: cannot write %s: %s\n", file.name, out.reason().c_str());
  fail_statement(kWriteError);
}

/// Writes one file's new version beside it, whole and synced; the old one stays as it is.
void write_new_version(const ArrayDataFile& file, platform::ReplacementFile& out) {
  show_message(file.save_text);
  if (!out.is_open()) fail_save(file, out);
  for (double value : values_of(file)) {
    char line[kLineSize];
    if (!out.write({line, format_line(value, line)})) fail_save(file, out);
  }
  if (!out.finish()) fail_save(file, out);
}

/// Reads one file point by point into its part: the points before a failure keep their new
/// values, the rest their old ones.
void restore_file(const ArrayDataFile& file) {
  show_message(file.restore_text);
  FileHandle in(platform::open_regular_file(file.name));
  if (in == nullptr) fail_statement(kReadError);
  NumberReader reader(in.get());
  for (double& value : values_of(file)) {
    if (!reader.next(value)) fail_statement(kReadError);
  }
}

}  // namespace

// All six new versions are written before any old file is replaced, so a failure on the way
// keeps all six old ones; the six renames then run with the ending signals held.
void save_arrays() {
  std::array<std::optional<platform::ReplacementFile>, kArrayDataFiles.size()> out;
  std::array<platform::ReplacementFile*, kArrayDataFiles.size()> written{};
  for (std::size_t k = 0; k < kArrayDataFiles.size(); ++k) {
    written[k] = &out[k].emplace(kArrayDataFiles[k].name);
    write_new_version(kArrayDataFiles[k], *written[k]);
  }
  if (!platform::put_in_place_together(written)) {
    for (std::size_t k = 0; k < kArrayDataFiles.size(); ++k) {
      if (out[k]->error() != 0) fail_save(kArrayDataFiles[k], *out[k]);
    }
    fail_statement(kWriteError);
  }
  for (const ArrayDataFile& file : kArrayDataFiles) platform::note_written_file(file.name);
  show_message(" ");
}

void restore_arrays() {
  for (const ArrayDataFile& file : kArrayDataFiles) restore_file(file);
  show_message(" ");
}

}  // namespace vexa
