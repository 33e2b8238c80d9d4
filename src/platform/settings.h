#pragma once
// What the run is set to: the screen back end, the trace and snapshot files, the vector path of
// the kernels, the folders the user's configuration is found from, the scratch folder, the SDL
// video drivers asked for by name, the user's data folders (Jupyter's among them), how the terminal
// draws plots (and whether it runs inside tmux or GNU screen), and whether the screen's picture is
// kept for --serve. settings_from_environment() is the one place the environment is read; the
// command line then puts its options over what the variables named, and main puts the result in
// force before anything runs. Everything else reads settings().
//
// A variable that is unset and one that is empty read alike, as "": none of them means anything
// when empty.

#include <string>

namespace platform {

/// A setting that names a back end or a file, and what named it, so that a message about it
/// can say where to look.
struct NamedSetting {
  std::string value;     ///< what it names; "" when nothing does
  std::string named_by;  ///< the variable or option that named it ("GSX_TRACE", "--trace")

  /// Whether both name the same value, named the same way.
  bool operator==(const NamedSetting&) const = default;
};

/// The settings of a run.
struct Settings {
  NamedSetting screen;         ///< the screen back end (GSX_SCREEN); "" for the default
  NamedSetting trace;          ///< the trace file (GSX_TRACE); "" for none
  NamedSetting snapshot;       ///< the snapshot file (GSX_SNAPSHOT); "" for none
  NamedSetting graphics;       ///< how the terminal draws plots (VEXA_GRAPHICS); "" for auto
  std::string simd;            ///< VEXA_SIMD: the vector path to force; "" for the widest
  std::string config_home;     ///< XDG_CONFIG_HOME, as set
  std::string home;            ///< HOME
  std::string data_home;       ///< XDG_DATA_HOME, as set
  std::string jupyter_data;    ///< JUPYTER_DATA_DIR: the user's Jupyter data folder, as set
  std::string video_drivers;   ///< SDL_VIDEODRIVER: SDL's video drivers asked for, by commas
  std::string tmux;            ///< TMUX: set inside tmux
  std::string screen_session;  ///< STY: set inside GNU screen
  std::string temp_folder;     ///< TMPDIR: where scratch files go; "" for /tmp

  bool keep_screen_picture = false;  ///< --serve: the screen's picture is kept for requests
};

/// The settings the environment holds, each named setting named by its variable.
Settings settings_from_environment();

/// The settings in force: the last put in force, or nothing named until then.
const Settings& settings();

/// Puts settings in force: main, once before anything runs; tests, around a case.
void set_settings(Settings settings);

}  // namespace platform
