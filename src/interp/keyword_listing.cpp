#include "interp/keyword_listing.h"

#include <optional>
#include <string_view>
#include <vector>

#include "interp/keyword_table.h"
#include "platform/pc/search_folders.h"
#include "signal/program_data.h"

namespace vexa {
namespace {

constexpr const char* kProgramDataName = "vexa.dat";

// Whether text holds word between spaces (or the line's ends): "FT" in "  FT IFT  Fourier
// transform", not in "C=FT(A*SINX)", an example.
bool holds_word(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || text[at - 1] == ' ') && (end == text.size() || text[end] == ' ')) return true;
  }
  return false;
}

// The help line that tells of keyword: the first that holds it as a word, a line without an
// assignment first (the lines with one are examples).
std::string_view help_line_of(const std::vector<std::string>& help, std::string_view keyword) {
  for (bool examples : {false, true}) {
    for (const std::string& line : help) {
      if ((line.find('=') != std::string::npos) == examples && holds_word(line, keyword)) {
        return line;
      }
    }
  }
  return "";
}

std::optional<std::vector<std::string>> help_lines(std::string& error) {
  std::vector<std::string> folders = {platform::working_directory()};
  for (std::string& folder : platform::program_data_folders()) folders.push_back(folder);
  const std::optional<std::string> path =
      platform::find_in_folders(folders, kProgramDataName, false);
  FileHandle file = path ? open_program_data(path->c_str()) : FileHandle{};
  if (!file || std::fseek(file.get(), kHelpOffset, SEEK_SET) != 0) {
    error =
        std::string("no readable ") + kProgramDataName + " in " + platform::folder_list(folders);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  char line[kTextLineSize];
  for (int i = 0; i < kHelpLines && read_text_line(file.get(), line) >= 0; ++i)
    lines.push_back(line);
  return lines;
}

}  // namespace

std::string keyword_listing(std::string& error) {
  const std::optional<std::vector<std::string>> help = help_lines(error);
  if (!help) return "";
  std::string listing;
  for (const Keyword& keyword : kKeywordTable) {
    listing +=
        std::string(keyword.text) + "\t" + std::string(help_line_of(*help, keyword.text)) + "\n";
  }
  return listing;
}

}  // namespace vexa
