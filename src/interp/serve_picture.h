#pragma once
// The screen's picture for a request of the machine interface (--serve): the PNG exactly as the
// snapshot draws it when the screen closes, or an SVG of the same picture drawn as the plotter's
// preview is (ink on paper). Both are drawn by the native part into a scratch folder of their
// own in the settings' temporary folder, read back and removed.

#include <string>
#include <string_view>

namespace vexa {

/// A picture drawn, or why it could not be.
struct ScreenPictureBytes {
  std::string bytes;  ///< the file's bytes; empty when error says why
  std::string error;  ///< "" when drawn
};

/// The screen as it is now in format ("png" or "svg").
ScreenPictureBytes screen_picture_bytes(std::string_view format);

}  // namespace vexa
