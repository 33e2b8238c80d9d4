#include "platform/web/spoken_text.h"

#include <emscripten.h>

#include <array>
#include <vector>

namespace platform {
namespace {

EM_JS(void, vexa_web_spoken, (const char* text, int length),
      { Module.vexaSpoken(UTF8ToString(text, length)); });
// A panel's line and values: the page copies the values out of the program's memory.
EM_JS(void, vexa_web_panel,
      (int index, const char* line, int length, const double* values, int count), {
        Module.vexaPanel(index, UTF8ToString(line, length),
                         HEAPF64.slice(values >> 3, (values >> 3) + count));
      });

/// The panels A, B and C, by the last letter of their name.
constexpr int kPanels = 3;

struct Spoken {
  std::string messages;  ///< the message texts noted, a line each
  std::string last_message;
  std::array<std::string, kPanels> panels;  ///< each panel's line, "" when not plotted since
  std::array<std::vector<double>, kPanels> values;  ///< each panel's values, as drawn
};

Spoken& spoken() {
  static Spoken instance;
  return instance;
}

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

void speak_message(std::string_view text) {
  const std::string_view message = trimmed(text);
  Spoken& s = spoken();
  // A text shown again (the blank between two of them aside) is not read out twice.
  if (message.empty() || message == s.last_message) return;
  s.last_message = message;
  s.messages.append(message).push_back('\n');
}

void speak_panel(std::string_view name, bool imaginary, std::string_view min, std::string_view max,
                 std::span<const double> values) {
  const int index = name.back() - 'A';
  if (index < 0 || index >= kPanels) return;
  spoken().values[index].assign(values.begin(), values.end());
  std::string& line = spoken().panels[index];
  line.assign(name).append(imaginary ? ": imaginary part, from " : ": real part, from ");
  line.append(trimmed(min)).append(" to ").append(trimmed(max));
}

void hand_over_spoken() {
  Spoken& s = spoken();
  std::string text = std::move(s.messages);
  s.messages.clear();
  // C, B, A: the panels from the top of the screen down.
  for (int i = kPanels - 1; i >= 0; --i) {
    if (s.panels[i].empty()) continue;
    text.append(s.panels[i]).push_back('\n');
    vexa_web_panel(i, s.panels[i].data(), static_cast<int>(s.panels[i].size()), s.values[i].data(),
                   static_cast<int>(s.values[i].size()));
    s.panels[i].clear();
  }
  if (!text.empty()) vexa_web_spoken(text.data(), static_cast<int>(text.size()));
}

}  // namespace platform
