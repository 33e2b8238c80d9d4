#pragma once
// Whether a path names something, for the lookups that try a name before they open it.

#include <string>

namespace platform {

/// How a symbolic link at the end of a path counts.
enum class FinalLink {
  kFollowed,  ///< as what it points at: a link to nothing names nothing (stat)
  kItself,    ///< as the directory entry it is, pointing anywhere or nowhere (lstat)
};

/// Whether path names a file of any kind (a directory too).
bool path_exists(const std::string& path, FinalLink link = FinalLink::kFollowed);

}  // namespace platform
