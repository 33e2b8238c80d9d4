#include "platform/path_exists.h"

#include <sys/stat.h>

namespace platform {

bool path_exists(const std::string& path, FinalLink link) {
  struct stat info {};
  const int found =
      link == FinalLink::kFollowed ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  return found == 0;
}

}  // namespace platform
