#include "files_fixture.h"

#include <algorithm>
#include <filesystem>

#include "display/gsx_binding.h"
#include "display/screen_layout.h"
#include "support/run_program.h"

namespace vexa::test {
namespace {

/// Hercules screen only: the 90-column class, message line at (100, 3050).
constexpr const char* kAssign = "01 IBMHERP3.SYS\r\n:EOA\r\n";
constexpr std::string_view kMessagePrefix = "text 100,3050 \"";
/// Characters of the message line that hold the text.
constexpr std::size_t kMessageTextLength = 48;

}  // namespace

std::string old_text(int k) {
  return "old " + kSaveNames[k] + "\n";
}

std::string new_text(int k) {
  std::string text;
  for (int i = 0; i < kPoints; ++i) text += std::to_string(k + 1) + ".000000E+000\r\n";
  return text;
}

FilesTest::FilesTest() : temp_dir_("vexa-files"), directory_(temp_dir_.path()) {
  temp_dir_.enter();
  write_file(path("ASSIGN.SYS"), kAssign);
  workspace = Workspace{};
  screen_layout = ScreenLayout{};
}

FilesTest::~FilesTest() {
  restart();
  trace_.reset();
}

void FilesTest::restart() {
  close_workstation();
  reset_gsx_binding();
  reset_platform();
  workspace = Workspace{};
  screen_layout = ScreenLayout{};
}

RecordingScreen& FilesTest::start_screen(std::string_view keys) {
  if (!trace_) trace_.emplace();
  RecordingScreen& screen = install_recording_screen(keys);
  start_graphics();
  mark_ = trace_->lines().size();
  return screen;
}

void FilesTest::start_screen_on(std::unique_ptr<platform::ScreenBackend> backend) {
  platform::install_screen_backend(std::move(backend));
  start_graphics();
}

std::vector<std::string> FilesTest::messages() const {
  std::vector<std::string> texts;
  if (!trace_) return texts;
  const std::vector<std::string> lines = trace_->lines();
  for (std::size_t i = std::min(mark_, lines.size()); i < lines.size(); ++i) {
    if (!lines[i].starts_with(kMessagePrefix)) continue;
    std::string text = lines[i].substr(kMessagePrefix.size(), kMessageTextLength);
    text.erase(text.find_last_not_of(' ') + 1);
    texts.push_back(text);
  }
  return texts;
}

std::vector<std::string> FilesTest::directory_names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace vexa::test
