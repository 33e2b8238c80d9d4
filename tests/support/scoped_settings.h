#pragma once
// The platform's settings changed for one scope, and put back as they were when it ends:
//
//   vexa::test::ScopedSettings settings([](platform::Settings& s) { s.simd = "avx2"; });
//
// Scopes nest: each puts back what was in force when it began.

#include <utility>

#include "platform/settings.h"

namespace vexa::test {

class ScopedSettings {
 public:
  /// Keeps the settings in force, to put back at the end.
  ScopedSettings() : saved_(platform::settings()) {}
  /// Keeps the settings in force, then changes them with edit(settings).
  template <class Edit>
  explicit ScopedSettings(Edit edit) : ScopedSettings() {
    change(edit);
  }
  ScopedSettings(const ScopedSettings&) = delete;
  ScopedSettings& operator=(const ScopedSettings&) = delete;
  ~ScopedSettings() { platform::set_settings(std::move(saved_)); }

  /// Changes the settings in force with edit(settings).
  template <class Edit>
  void change(Edit edit) const {
    platform::Settings settings = platform::settings();
    edit(settings);
    platform::set_settings(std::move(settings));
  }

 private:
  platform::Settings saved_;
};

}  // namespace vexa::test
