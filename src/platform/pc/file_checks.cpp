#include "platform/pc/file_checks.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string_view>

#include "platform/ascii_case.h"

namespace platform {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

bool exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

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

}  // namespace

bool can_read_write(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  return ::access(path.c_str(), R_OK | W_OK) == 0 && (info.st_mode & kWriteBits) != 0;
}

std::string resolve_path_ignoring_case(const std::string& path) {
  if (path.empty() || exists(path)) return path;
  // The resolved part so far, always ending in '/' once it is not empty.
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t start = resolved.size();
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string component = path.substr(start, end - start);
    bool last = end == path.size();
    if (!component.empty() && component != "." && component != ".." &&
        !exists(resolved + component)) {
      std::optional<std::string> match = only_match(resolved, component);
      if (!match) return path;
      component = *match;
    }
    resolved += component;
    if (last) break;
    resolved += '/';
    start = end + 1;
  }
  return resolved;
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
