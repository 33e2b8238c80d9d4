#include "platform/web/stored_file_calls.h"

#include <emscripten.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <string>
#include <utility>

namespace platform {
namespace {

// The page's side (web/files.js): each waits for the store and returns 0, or 1 when the browser
// refused to keep the file, which the page has taken back out of the folder by then.
EM_ASYNC_JS(int, vexa_web_store_rename, (const char* from, const char* to),
            { return await Module.vexaStoreRename(UTF8ToString(from), UTF8ToString(to)); });
EM_ASYNC_JS(int, vexa_web_store_new, (const char* name),
            { return await Module.vexaStoreNew(UTF8ToString(name)); });
EM_ASYNC_JS(int, vexa_web_store_new_name, (const char* from, const char* to),
            { return await Module.vexaStoreNewName(UTF8ToString(from), UTF8ToString(to)); });

// Whether a name lies in the working directory, the only folder the page stores: the program
// names its files there relative to it; the trace and the configuration have absolute names.
bool in_working_directory(const char* name) {
  return name[0] != '/';
}

// The new files in the working directory that are open, by descriptor, with their names.
std::map<int, std::string>& new_files() {
  static std::map<int, std::string> files;
  return files;
}

// The replacement files being written in the working directory, by descriptor.
std::map<int, std::string>& replacements() {
  static std::map<int, std::string> files;
  return files;
}

int stored_mkstemp(char* name_pattern) {
  const int fd = ::mkstemp(name_pattern);
  if (fd >= 0 && in_working_directory(name_pattern)) replacements()[fd] = name_pattern;
  return fd;
}

// The runtime's fsync writes the whole folder to the store; a replacement file is stored once,
// when it is renamed into place, and not as the temporary it is before.
int stored_fsync(int fd) {
  if (replacements().contains(fd)) return 0;
  return ::fsync(fd);
}

int stored_rename(const char* from, const char* to) {
  if (!in_working_directory(to)) return ::rename(from, to);
  if (vexa_web_store_rename(from, to) != 0) {
    errno = ENOSPC;
    return -1;
  }
  return 0;
}

// A hard copy is written to a temporary and then takes its numbered name, never replacing one:
// it is stored, and offered, as it takes the name.
int stored_rename_noreplace(const char* from, const char* to) {
  if (!in_working_directory(to)) return kSystemFileCalls.rename_noreplace(from, to);
  if (::access(to, F_OK) == 0) {
    errno = EEXIST;
    return -1;
  }
  if (vexa_web_store_new_name(from, to) != 0) {
    errno = ENOSPC;
    return -1;
  }
  return 0;
}

int stored_open(const char* name, int flags, mode_t mode) {
  const int fd = ::open(name, flags, mode);
  // A hard copy is made with O_EXCL as a new file; nothing else writes into the folder.
  constexpr int kNewFile = O_CREAT | O_EXCL;
  if (fd >= 0 && (flags & kNewFile) == kNewFile && in_working_directory(name)) {
    new_files()[fd] = name;
  }
  return fd;
}

int stored_close(int fd) {
  replacements().erase(fd);
  const auto found = new_files().find(fd);
  if (found == new_files().end()) return ::close(fd);
  const std::string name = std::move(found->second);
  new_files().erase(found);
  if (::close(fd) != 0) return -1;
  if (vexa_web_store_new(name.c_str()) != 0) {
    errno = ENOSPC;
    return -1;
  }
  return 0;
}

}  // namespace

const FileCalls kStoredFileCalls{
    ::write,        stored_fsync, stored_close,           stored_rename,
    stored_mkstemp, stored_open,  stored_rename_noreplace};

}  // namespace platform
