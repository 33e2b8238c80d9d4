#pragma once
// The fixture of the platform tests: a fresh working directory, a recording screen, a trace
// file, and a parameter block to call the graphics layer with.

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/gsx/gsx.h"
#include "support/recording_screen.h"
#include "support/run_program.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"

namespace platform::test {

/// The five arrays of a parameter block, sized as the binding sizes them.
struct Block {
  std::array<std::int16_t, 20> control{};
  std::array<std::int16_t, 100> int_in{};
  std::array<std::int16_t, 512> pts_in{};
  std::array<std::int16_t, 45> int_out{};
  std::array<std::int16_t, 100> pts_out{};

  /// Calls function code with these points (control 1) and integer inputs (control 3).
  void call(int code, std::initializer_list<int> points = {},
            std::initializer_list<int> ints = {}) {
    control[0] = static_cast<std::int16_t>(code);
    control[1] = static_cast<std::int16_t>(points.size() / 2);
    control[3] = static_cast<std::int16_t>(ints.size());
    std::size_t i = 0;
    for (int p : points) pts_in[i++] = static_cast<std::int16_t>(p);
    i = 0;
    for (int v : ints) int_in[i++] = static_cast<std::int16_t>(v);
    call_as_set();
  }

  /// Calls with the arrays as they stand.
  void call_as_set() {
    GsxParameterBlock block{control.data(), int_in.data(), pts_in.data(), int_out.data(),
                            pts_out.data()};
    gsx_call(block);
  }

  /// Opens a workstation as the binding does (control 2 cleared first); whether it answered.
  bool open(int workstation) {
    control[2] = 0;
    int_out[0] = 0;
    call(1, {}, {workstation, 1, 2, 1, 1, 1, 2, 0, 1, 1});
    return control[2] == 6;
  }
};

/// Runs each test in a fresh directory with a recording screen and a trace.
class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::test::reset_platform();
    temp_dir_.emplace("vexa-platform");
    temp_dir_->enter();
    directory_ = temp_dir_->path();
    trace_.emplace();
    screen_ = &vexa::test::install_recording_screen();
  }
  void TearDown() override {
    vexa::test::reset_platform();
    trace_.reset();
    temp_dir_.reset();
  }

  /// Writes a file in the test's directory.
  void write(const std::string& name, const std::string& bytes) {
    vexa::test::write_file(directory_ + "/" + name, bytes);
  }
  std::vector<std::string> trace_lines() const { return trace_->lines(); }

  /// The names in the test's directory that start with "vexa-" (printer and plotter files).
  std::set<std::string> output_names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_)) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("vexa-")) names.insert(name);
    }
    return names;
  }

  /// A path in the test's directory.
  std::string path(const std::string& name) const { return directory_ + "/" + name; }

  std::string directory_;
  vexa::test::RecordingScreen* screen_ = nullptr;
  Block block_;

 private:
  // Made by SetUp, removed by TearDown (or with the fixture, should SetUp stop half way).
  std::optional<vexa::test::TempDir> temp_dir_;
  std::optional<vexa::test::TraceCapture> trace_;
};

}  // namespace platform::test
