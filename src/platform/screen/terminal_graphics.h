#pragma once
// How the terminal draws the plot area, as the graphics setting (VEXA_GRAPHICS, --graphics)
// names it: "sixel" as an image, "braille" as braille dots, "auto" (the default, also for no
// setting) as an image where the terminal says it shows sixel images, else braille, and braille
// inside tmux or GNU screen, which pass images on to the terminal outside only in part.

#include <array>
#include <string_view>

namespace platform {

/// The ways of drawing the plot area.
enum class TerminalGraphics { kAuto, kSixel, kBraille };

/// One name of the graphics setting.
struct TerminalGraphicsRow {
  std::string_view name;
  TerminalGraphics graphics;
};

/// The names, in the order the usage lists them.
inline constexpr std::array<TerminalGraphicsRow, 3> kTerminalGraphics{{
    {"sixel", TerminalGraphics::kSixel},
    {"braille", TerminalGraphics::kBraille},
    {"auto", TerminalGraphics::kAuto},
}};

/// The row called name (exactly); nullptr when no row is.
constexpr const TerminalGraphicsRow* find_terminal_graphics(std::string_view name) {
  for (const TerminalGraphicsRow& row : kTerminalGraphics) {
    if (row.name == name) return &row;
  }
  return nullptr;
}

}  // namespace platform
