#include "platform/pc/search_folders.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/path_exists.h"
#include "platform/pc/file_checks.h"
#include "platform/program_folder.h"
#include "platform/settings.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The same folder however it is written ("a/b/../c" and "a/c"); the path as given when it does
// not exist.
fs::path canonical_or_given(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(path, error);
  return error ? path : canonical;
}

void add_once(std::vector<std::string>& folders, const fs::path& folder) {
  if (folder.empty()) return;
  std::string text = canonical_or_given(folder).string();
  if (std::find(folders.begin(), folders.end(), text) == folders.end()) folders.push_back(text);
}

}  // namespace

std::string working_directory() {
  std::error_code error;
  fs::path here = fs::current_path(error);
  return error ? std::string(".") : here.string();
}

std::vector<std::string> program_data_folders() {
  std::vector<std::string> folders;
  add_once(folders, working_directory());
  const fs::path bin = program_folder();
  // The installation is found from where the program is, so that an unpacked or relocated
  // installation works; the folder it was built for comes next.
  if (!bin.empty()) add_once(folders, bin / VEXA_DATA_FROM_BIN);
  add_once(folders, VEXA_INSTALL_DATA_DIR);
  // Only the program in the build tree reads the build tree's file: an installed program must
  // not pick up a build left on the machine.
  const fs::path build = canonical_or_given(VEXA_BUILD_TREE);
  if (!bin.empty() && canonical_or_given(bin) == build) add_once(folders, build);
  return folders;
}

std::string configuration_folder() {
  const Settings& current = settings();
  if (current.config_home.starts_with('/')) return current.config_home + "/vexa";
  if (current.home.empty()) return "";
  return current.home + "/.config/vexa";
}

std::vector<std::string> assign_file_folders() {
  std::vector<std::string> folders{working_directory()};
  std::string config = configuration_folder();
  if (!config.empty() && config != folders.front()) folders.push_back(config);
  return folders;
}

std::optional<std::string> find_in_folders(const std::vector<std::string>& folders,
                                           const std::string& name, bool ignoring_case) {
  for (const std::string& folder : folders) {
    std::string path = folder + "/" + name;
    if (ignoring_case) path = resolve_path_ignoring_case(path);
    if (path_exists(path)) return path;
  }
  return std::nullopt;
}

std::string folder_list(const std::vector<std::string>& folders) {
  std::string list;
  for (const std::string& folder : folders) {
    if (!list.empty()) list += ", ";
    list += folder;
  }
  return list;
}

}  // namespace platform
