#include "interp/serve_json.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace vexa {
namespace {

constexpr std::string_view kBase64Digits =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Seventeen significant digits tell every double apart.
constexpr int kMostDigits = 17;

std::string optional_number(const std::optional<double>& value) {
  return value ? json_number(*value) : "null";
}

std::string panel_object(const PanelChange& change) {
  const bool real = change.name->part == ArrayPart::real;
  return "{\"name\":" + json_string(change.name->text) +
         ",\"part\":" + json_string(real ? "real" : "imaginary") +
         ",\"min\":" + optional_number(change.min) + ",\"max\":" + optional_number(change.max) +
         "}";
}

// The members every object of an input line starts with.
std::string line_members(int line, std::string_view text, std::string_view outcome) {
  return "{\"line\":" + std::to_string(line) + ",\"text\":" + json_string(text) +
         ",\"outcome\":" + json_string(outcome);
}

}  // namespace

std::string json_string(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7f && c != '"' && c != '\\') {
      out += c;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += {'\\', c};
      continue;
    }
    std::array<char, 8> escape{};
    std::snprintf(escape.data(), escape.size(), "\\u%04x", byte);
    out += escape.data();
  }
  return out + "\"";
}

// The fewest significant digits that read back as the same double: printf's %g tried from one
// digit up (std::to_chars of a double is missing from some standard libraries the browser
// edition builds with).
std::string json_number(double value) {
  std::array<char, 32> text{};
  for (int digits = 1; digits <= kMostDigits; ++digits) {
    std::snprintf(text.data(), text.size(), "%.*g", digits, value);
    if (std::strtod(text.data(), nullptr) == value) break;
  }
  return text.data();
}

std::string base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
    unsigned group = 0;
    for (std::size_t k = 0; k < 3; ++k) {
      group = group << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
    }
    for (std::size_t k = 0; k < 4; ++k) {
      out += k <= n ? kBase64Digits[group >> (18 - 6 * k) & 0x3f] : '=';
    }
  }
  return out;
}

std::string version_object() {
  return "{\"version\":" + std::to_string(kServeVersion) +
         ",\"program\":" + json_string(std::string("vexa ") + VEXA_VERSION) + "}";
}

std::string statement_object(const StatementRecord& record) {
  std::string out = line_members(record.line, record.text, outcome_name(record.outcome));
  out += ",\"message\":" + json_string(record.message);
  out += std::string(",\"beep\":") + (record.beeped ? "true" : "false");
  out += ",\"panels\":[";
  for (std::size_t i = 0; i < record.panels.size(); ++i) {
    out.append(i > 0 ? "," : "").append(panel_object(record.panels[i]));
  }
  out += "],\"files\":[";
  for (std::size_t i = 0; i < record.files.size(); ++i) {
    out.append(i > 0 ? "," : "").append(json_string(record.files[i]));
  }
  return out + "]}";
}

std::string picture_object(int line, std::string_view text, std::string_view format,
                           std::string_view bytes) {
  return line_members(line, text, outcome_name(Outcome::done)) +
         ",\"picture\":" + json_string(format) + ",\"data\":" + json_string(base64(bytes)) + "}";
}

std::string request_error_object(int line, std::string_view text, std::string_view message) {
  return line_members(line, text, outcome_name(Outcome::error)) +
         ",\"message\":" + json_string(message) + "}";
}

}  // namespace vexa
