#include "platform/settings.h"

#include <cstdlib>

namespace platform {
namespace {

// The variables and the settings they fill.
struct NamedVariable {
  const char* name;
  NamedSetting Settings::*setting;
};
constexpr NamedVariable kNamedVariables[] = {
    {"GSX_SCREEN", &Settings::screen},
    {"GSX_TRACE", &Settings::trace},
    {"GSX_SNAPSHOT", &Settings::snapshot},
    {"VEXA_GRAPHICS", &Settings::graphics},
};

struct PlainVariable {
  const char* name;
  std::string Settings::*setting;
};
constexpr PlainVariable kPlainVariables[] = {
    {"VEXA_SIMD", &Settings::simd},
    {"XDG_CONFIG_HOME", &Settings::config_home},
    {"HOME", &Settings::home},
    {"SDL_VIDEODRIVER", &Settings::video_drivers},
    {"TMUX", &Settings::tmux},
    {"STY", &Settings::screen_session},
    {"TMPDIR", &Settings::temp_folder},
    {"XDG_DATA_HOME", &Settings::data_home},
    {"JUPYTER_DATA_DIR", &Settings::jupyter_data},
};

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

Settings& settings_in_force() {
  static Settings instance;
  return instance;
}

}  // namespace

Settings settings_from_environment() {
  Settings read;
  for (const NamedVariable& v : kNamedVariables) {
    std::string value = variable(v.name);
    if (!value.empty()) read.*v.setting = {std::move(value), v.name};
  }
  for (const PlainVariable& v : kPlainVariables) read.*v.setting = variable(v.name);
  return read;
}

const Settings& settings() {
  return settings_in_force();
}

void set_settings(Settings settings) {
  settings_in_force() = std::move(settings);
}

}  // namespace platform
