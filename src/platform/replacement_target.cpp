#include "platform/replacement_target.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace platform {
namespace {

/// The permissions a file created by fopen(name, "w") gets: 0666 less the umask.
mode_t created_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

ReplacementTarget refused(ReplacementTarget target, const char* refusal, int error) {
  target.refusal = refusal;
  target.error = error;
  return target;
}

// A file that is there: refused, or its mode and owners kept.
ReplacementTarget existing(std::string path, const struct stat& info) {
  ReplacementTarget target{std::move(path), true, static_cast<mode_t>(info.st_mode & 07777),
                           info.st_uid, info.st_gid};
  if (S_ISDIR(info.st_mode)) return refused(std::move(target), "it is a directory", EISDIR);
  if (!S_ISREG(info.st_mode)) return refused(std::move(target), "it is not a regular file", EINVAL);
  if (info.st_nlink > 1) {
    return refused(std::move(target), "it has more than one hard link", EMLINK);
  }
  // Root is never refused by access(): a file without a write bit counts as read-only for
  // everyone, as opening it would for the user it was protected from.
  if ((info.st_mode & 0222) == 0 || ::access(target.path.c_str(), W_OK) != 0) {
    return refused(std::move(target), "it is read-only", EACCES);
  }
  return target;
}

struct FreeDeleter {
  void operator()(char* text) const { ::free(text); }
};

// The file a symbolic link leads to, by its absolute path.
ReplacementTarget linked(const std::string& name) {
  struct stat info {};
  if (::stat(name.c_str(), &info) != 0) {
    if (errno == ENOENT) {
      return refused({name}, "it is a symbolic link to nothing", ENOENT);
    }
    return refused({name}, nullptr, errno);
  }
  std::unique_ptr<char, FreeDeleter> resolved(::realpath(name.c_str(), nullptr));
  if (!resolved) return refused({name}, nullptr, errno);
  return existing(resolved.get(), info);
}

}  // namespace

ReplacementTarget replacement_target(const std::string& name) {
  struct stat info {};
  if (::lstat(name.c_str(), &info) != 0) {
    if (errno == ENOENT) return {name, false, created_file_mode()};
    return refused({name}, nullptr, errno);
  }
  if (S_ISLNK(info.st_mode)) return linked(name);
  return existing(name, info);
}

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string temporary_pattern(const std::string& path) {
  std::size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
  return folder + "." + file + ".vexa-tmp-XXXXXX";
}

}  // namespace platform
