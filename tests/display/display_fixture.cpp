/*
 * Brings the display layer's globals to a known start around each test and reads back what the
 * layer traced. A test usually calls start_screen, makes its drawing calls and compares traced()
 * with the lines it expects; mark_ is an index into the growing trace that hides everything before
 * it.
 */
#include "display_fixture.h"

#include <unistd.h>

#include "display/gsx_binding.h"
#include "display/screen_layout.h"
#include "interp/errors.h"
#include "interp/workspace.h"
#include "signal/program_data.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

/// count lines "name NN" each ended by the byte 7, padded with zeros to size (0: no padding).
std::string text_region(const std::string& name, int count, long size) {
  std::string region;
  for (int i = 1; i <= count; ++i) {
    // The numeral is padded to two digits: "help" gives "help 01" for 1 and "help 10" for 10.
    region += name + (i < 10 ? " 0" : " ") + std::to_string(i) + '\x07';
  }
  if (size > 0) region.resize(static_cast<std::size_t>(size), '\0');
  return region;
}

}  // namespace

DisplayTest::DisplayTest() : temp_dir_("vexa-display"), directory_(temp_dir_.path()) {
  temp_dir_.enter();
  workspace = Workspace{};
  screen_layout = ScreenLayout{};
  trace_.emplace();
}

DisplayTest::~DisplayTest() {
  // The trace is released only after this, because closing an open workstation still adds a trace
  // line.
  restart();
  trace_.reset();
}

void DisplayTest::restart() {
  // Must come before the binding is reset: the reset forgets the open workstation, and a later
  // close would then do nothing.
  close_workstation();
  reset_gsx_binding();
  reset_platform();
  workspace = Workspace{};
  screen_layout = ScreenLayout{};
}

void DisplayTest::write_assign(const std::string& text) {
  write_file(directory_ + "/ASSIGN.SYS", text);
}

RecordingScreen& DisplayTest::script_keys(std::string_view keys) {
  screen_ = &install_recording_screen(keys);
  return *screen_;
}

void DisplayTest::start_screen(const char* assign, std::string_view keys) {
  write_assign(assign);
  script_keys(keys);
  // Needs the ASSIGN.SYS and screen set up above; the mark follows so that the opening's own lines
  // stay out of traced().
  start_graphics();
  mark_trace();
}

void DisplayTest::open_program_data() {
  // Zeros up to kHelpOffset place the help text at that offset; the summary starts exactly
  // kHelpSize bytes later.
  std::string bytes(static_cast<std::size_t>(kHelpOffset), '\0');
  bytes += text_region("help", kHelpLines, kHelpSize);
  bytes += text_region("summary", kSummaryLines, kSummarySize);
  bytes += text_region("title", kTitleLines, 0);
  const std::string path = directory_ + "/vexa.dat";
  write_file(path, bytes);
  workspace.program_data_file.reset(std::fopen(path.c_str(), "rb"));
  ASSERT_NE(workspace.program_data_file, nullptr);
}

void DisplayTest::mark_trace() {
  mark_ = trace_->lines().size();
}

std::vector<std::string> DisplayTest::traced() const {
  std::vector<std::string> lines = trace_->lines();
  // The min yields an empty list, not an iterator past the end, should the trace be shorter than
  // the mark.
  return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(mark_, lines.size())), lines.end()};
}

bool DisplayTest::workstation_answers() {
  const std::size_t before = trace_->lines().size();
  clear_workstation();
  const std::vector<std::string> lines = trace_->lines();
  // The count must have grown too, since an opening also ends in "clear" and that old line could
  // be the last one.
  return lines.size() > before && lines.back() == "clear";
}

std::vector<std::string> DisplayTest::traced_starting(std::string_view prefix) const {
  std::vector<std::string> selected;
  for (const std::string& line : traced()) {
    if (line.starts_with(prefix)) selected.push_back(line);
  }
  return selected;
}

}  // namespace vexa::test
