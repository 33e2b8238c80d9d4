// The settings read from the environment, the one place VEXA reads it: each variable into its
// setting, a named one named by its variable, and an unset variable read as an empty one.

#include "platform/settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::test {
namespace {

constexpr const char* kVariables[] = {
    "GSX_SCREEN",      "GSX_TRACE", "GSX_SNAPSHOT",    "VEXA_GRAPHICS", "VEXA_SIMD",
    "XDG_CONFIG_HOME", "HOME",      "SDL_VIDEODRIVER", "TMUX",          "STY"};

// The settings as one line a setting, for a comparison that shows what differs.
std::string lines_of(const Settings& s) {
  const auto named = [](const NamedSetting& n) { return n.value + " (" + n.named_by + ")"; };
  return "screen " + named(s.screen) + "\ntrace " + named(s.trace) + "\nsnapshot " +
         named(s.snapshot) + "\ngraphics " + named(s.graphics) + "\nsimd " + s.simd +
         "\nconfig_home " + s.config_home + "\nhome " + s.home + "\nvideo_drivers " +
         s.video_drivers + "\ntmux " + s.tmux + "\nscreen_session " + s.screen_session + "\n";
}

// The variables as the test program found them, put back at the end.
class SettingsFromEnvironment : public ::testing::Test {
 protected:
  SettingsFromEnvironment() {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  ~SettingsFromEnvironment() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

  /// Sets every variable to value, or unsets them all for nullopt.
  static void set_all(const std::optional<std::string>& value) {
    for (const char* name : kVariables) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

 private:
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(SettingsFromEnvironment, EachVariableFillsItsSetting) {
  const std::pair<const char*, const char*> values[] = {
      {"GSX_SCREEN", "window"},
      {"GSX_TRACE", "t.txt"},
      {"GSX_SNAPSHOT", "s.png"},
      {"VEXA_SIMD", "avx2"},
      {"XDG_CONFIG_HOME", "/x"},
      {"HOME", "/home/u"},
      {"SDL_VIDEODRIVER", "x11,dummy"},
      {"VEXA_GRAPHICS", "sixel"},
      {"TMUX", "/tmp/tmux-0/default,1,0"},
      {"STY", "12.pts-0.host"},
  };
  for (const auto& [name, value] : values) setenv(name, value, 1);
  EXPECT_EQ(lines_of(settings_from_environment()),
            "screen window (GSX_SCREEN)\n"
            "trace t.txt (GSX_TRACE)\n"
            "snapshot s.png (GSX_SNAPSHOT)\n"
            "graphics sixel (VEXA_GRAPHICS)\n"
            "simd avx2\n"
            "config_home /x\n"
            "home /home/u\n"
            "video_drivers x11,dummy\n"
            "tmux /tmp/tmux-0/default,1,0\n"
            "screen_session 12.pts-0.host\n");
}

TEST_F(SettingsFromEnvironment, UnsetAndEmptyVariablesNameNothing) {
  for (const std::optional<std::string>& value :
       {std::optional<std::string>(), std::optional<std::string>("")}) {
    SCOPED_TRACE(value ? "empty" : "unset");
    set_all(value);
    EXPECT_EQ(lines_of(settings_from_environment()), lines_of(Settings{}));
  }
}

}  // namespace
}  // namespace platform::test
