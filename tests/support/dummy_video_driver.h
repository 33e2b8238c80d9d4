#pragma once
// SDL's dummy video driver for the window's tests, asked for by name while alive: SDL chooses it
// by its hint (over whatever the environment's SDL_VIDEODRIVER holds), and the settings name it
// as SDL_VIDEODRIVER would, so that the window takes it (it refuses a driver that shows nothing
// unless the user asked for it).

#include <SDL2/SDL.h>

#include "support/scoped_settings.h"

namespace vexa::test {

class DummyVideoDriver {
 public:
  DummyVideoDriver() : settings_([](platform::Settings& s) { s.video_drivers = "dummy"; }) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "dummy", SDL_HINT_OVERRIDE);
  }
  ~DummyVideoDriver() { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }
  DummyVideoDriver(const DummyVideoDriver&) = delete;
  DummyVideoDriver& operator=(const DummyVideoDriver&) = delete;

  /// Names other drivers in the settings instead ("" for none): SDL still takes the dummy one.
  void set_asked(const std::string& drivers) const {
    settings_.change([&](platform::Settings& s) { s.video_drivers = drivers; });
  }

 private:
  ScopedSettings settings_;
};

}  // namespace vexa::test
