#include "platform/pc/file_checks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/path_exists.h"

namespace platform {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

// Closes a directory stream on every path.
class Directory {
 public:
  explicit Directory(const std::string& path) : dir_(::opendir(path.c_str())) {}
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory() {
    if (dir_ != nullptr) ::closedir(dir_);
  }
  /// The next entry's name, or nullptr after the last.
  const char* next() {
    if (dir_ == nullptr) return nullptr;
    const dirent* entry = ::readdir(dir_);
    return entry == nullptr ? nullptr : entry->d_name;
  }

 private:
  DIR* dir_;
};

// The one entry of directory whose name matches name ignoring case; nullopt when there is none
// or more than one.
std::optional<std::string> only_match(const std::string& directory, std::string_view name) {
  Directory dir(directory.empty() ? std::string(".") : directory);
  std::optional<std::string> found;
  while (const char* entry = dir.next()) {
    if (!equal_ignoring_case(entry, name)) continue;
    if (found) return std::nullopt;
    found = entry;
  }
  return found;
}

// The name a component stands for in directory (empty or ending in '/'): its exact name, else
// (when asked) its lower-case form, else the one entry that matches it ignoring case. A name is
// the directory entry it names: a symbolic link pointing nowhere is still the entry of that
// name, not one to look for ignoring case.
std::optional<std::string> resolve_component(const std::string& directory,
                                             const std::string& component, bool lower_case) {
  if (component.empty() || component == "." || component == ".." ||
      path_exists(directory + component, FinalLink::kItself)) {
    return component;
  }
  if (lower_case) {
    std::string lower = component;
    for (char& ch : lower) ch = ascii_lower(ch);
    if (path_exists(directory + lower, FinalLink::kItself)) return lower;
  }
  return only_match(directory, component);
}

std::string resolve_path(const std::string& path, bool lower_case) {
  if (path.empty() || path_exists(path, FinalLink::kItself)) return path;
  // The resolved part so far, always ending in '/' once it is not empty.
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t start = resolved.size();
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::optional<std::string> component =
        resolve_component(resolved, path.substr(start, end - start), lower_case);
    if (!component) return path;
    resolved += *component;
    if (end == path.size()) break;
    resolved += '/';
    start = end + 1;
  }
  return resolved;
}

}  // namespace

bool can_read_write(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::access(path.c_str(), R_OK | W_OK) == 0 && (info.st_mode & kWriteBits) != 0;
}

std::string resolve_path_ignoring_case(const std::string& path) {
  return resolve_path(path, false);
}

std::string resolve_typed_path(const std::string& path) {
  return resolve_path(path, true);
}

std::FILE* open_regular_file(const char* path) {
  int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  int flags = ::fcntl(fd, F_GETFL);
  std::FILE* file = nullptr;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && flags >= 0 &&
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) {
    file = ::fdopen(fd, "rb");
  }
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace platform
