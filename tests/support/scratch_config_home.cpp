// Linked into every test program: while its tests run, XDG_CONFIG_HOME names a scratch folder
// of the program's own (each test runs in a program of its own under ctest), so that nothing a
// test does in the process reads or writes the user's configuration folder.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/temp_dir.h"

namespace vexa::test {
namespace {

class ScratchConfigHome final : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_.emplace("vexa-config-home");
    setenv("XDG_CONFIG_HOME", folder_->path().c_str(), 1);
  }
  void TearDown() override {
    unsetenv("XDG_CONFIG_HOME");
    folder_.reset();
  }

 private:
  std::optional<TempDir> folder_;
};

// gtest owns the environment once it is added.
[[maybe_unused]] ::testing::Environment* const kScratchConfigHome =
    ::testing::AddGlobalTestEnvironment(new ScratchConfigHome);

}  // namespace
}  // namespace vexa::test
