#pragma once
// What a replacement replaces: the file a name leads to, and what its new version keeps of it.
// A replaced file keeps what its owner meant for it: its permission bits, owner and group; a
// symbolic link is followed, so the file it points at is replaced in its own folder and the link
// stays. What cannot be replaced without losing that intent is refused before anything is
// written: a file its user may not write (no write bit, or access() refuses: root too), one with
// more than one hard link (its other names would keep the old bytes), a directory, a device, a
// FIFO or a socket, and a link to nothing.

#include <sys/types.h>

#include <string>

namespace platform {

/// The file a replacement of a name puts its new version at.
struct ReplacementTarget {
  std::string path;     ///< the name, or the file a symbolic link leads to (absolute)
  bool exists = false;  ///< whether a file is there now
  mode_t mode = 0;      ///< the permission bits the new version gets
  uid_t owner = 0;      ///< of the file there now (exists only)
  gid_t group = 0;
  const char* refusal = nullptr;  ///< why it may not be replaced ("it is a directory"), or nullptr
  int error = 0;                  ///< the errno that goes with a refusal or a failed look
};

/// Looks at what name leads to, through symbolic links.
ReplacementTarget replacement_target(const std::string& name);

/// The temporary name a new version of path is written under, in the folder of path: a dot, the
/// file's own name and a mark no user's file carries (".a.dat.vexa-tmp-XXXXXX", the X's for
/// mkstemp).
std::string temporary_pattern(const std::string& path);

/// The folder that holds path: the part before its last slash, "." for a bare name.
std::string folder_of(const std::string& path);

}  // namespace platform
