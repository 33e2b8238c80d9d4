// Linked into every test program: while its tests run, the configuration home (XDG_CONFIG_HOME
// in the settings) names a scratch folder of the program's own (each test runs in a program of
// its own under ctest), so that nothing a test does in the process reads or writes the user's
// configuration folder.

#include <gtest/gtest.h>

#include <optional>

#include "support/scoped_settings.h"
#include "support/temp_dir.h"

namespace vexa::test {
namespace {

class ScratchConfigHome final : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_.emplace("vexa-config-home");
    settings_.emplace([&](platform::Settings& s) { s.config_home = folder_->path(); });
  }
  void TearDown() override {
    settings_.reset();
    folder_.reset();
  }

 private:
  std::optional<TempDir> folder_;
  std::optional<ScopedSettings> settings_;
};

// gtest owns the environment once it is added.
[[maybe_unused]] ::testing::Environment* const kScratchConfigHome =
    ::testing::AddGlobalTestEnvironment(new ScratchConfigHome);

}  // namespace
}  // namespace vexa::test
