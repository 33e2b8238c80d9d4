#include "platform/gsx/assign_file.h"

#include <cctype>
#include <cstdio>
#include <memory>

#include "platform/ascii_case.h"
#include "platform/pc/search_folders.h"

namespace platform {
namespace {

bool is_blank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\r' || ch == '\x1A';
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// One assignment line: the workstation number (at most four digits, so it cannot overflow) and
// the driver's name; nullopt for a line of another form.
struct Line {
  int workstation;
  std::string_view driver;
};

std::optional<Line> split_line(std::string_view line) {
  std::size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  if (digits == 0 || digits > 4 || digits == line.size() || !is_blank(line[digits])) {
    return std::nullopt;
  }
  int workstation = 0;
  for (std::size_t i = 0; i < digits; ++i) workstation = workstation * 10 + (line[i] - '0');
  std::string_view driver = trimmed(line.substr(digits));
  if (driver.find_first_of(" \t") != std::string_view::npos) return std::nullopt;
  return Line{workstation, driver};
}

}  // namespace

std::optional<Assignment> parse_assignment(std::string_view text) {
  Assignment assignment;
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (equal_ignoring_case(line, ":EOA")) break;
    std::optional<Line> parsed = split_line(line);
    if (!parsed) continue;
    std::optional<DriverInfo> driver = find_driver(parsed->driver);
    if (!driver) continue;
    if (driver->workstation != parsed->workstation) return std::nullopt;
    // The first line for a workstation holds, as the file is read from the top.
    assignment.drivers.emplace(parsed->workstation, *driver);
  }
  if (!assignment.drivers.contains(kScreenWorkstation)) return std::nullopt;
  return assignment;
}

std::optional<std::string> find_assign_file() {
  return find_in_folders(assign_file_folders(), kAssignFileName, true);
}

std::optional<std::string> read_assign_file() {
  std::optional<std::string> path = find_assign_file();
  if (!path) return std::nullopt;
  // Read with stdio: a file stream would set up the C++ locale first, which costs the start of
  // every run more than the read itself.
  std::unique_ptr<std::FILE, decltype(&std::fclose)> in(std::fopen(path->c_str(), "rb"),
                                                        &std::fclose);
  if (!in) return std::nullopt;
  std::string text;
  char block[4096];
  while (std::size_t got = std::fread(block, 1, sizeof block, in.get())) text.append(block, got);
  if (std::ferror(in.get())) return std::nullopt;
  return text;
}

}  // namespace platform
