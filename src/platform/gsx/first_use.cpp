#include "platform/gsx/first_use.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/gsx/assign_file.h"
#include "platform/pc/search_folders.h"
#include "platform/write_all.h"

namespace platform {
namespace {

// Writes the default to path, made new (O_EXCL: a file that appeared meanwhile is not
// overwritten); 0, or the errno of what failed, the file then removed.
int write_default(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return errno;
  int error = write_all(fd, kFirstUseAssignment) ? 0 : errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlink(path.c_str());
  return error;
}

}  // namespace

bool provide_first_use_assignment() {
  if (find_assign_file()) return true;
  const std::string folder = configuration_folder();
  if (folder.empty()) return false;
  const std::string path = folder + "/" + kFirstUseFileName;
  std::error_code made;
  std::filesystem::create_directories(folder, made);
  const int error = made ? made.value() : write_default(path);
  if (error != 0) {
    std::fprintf(stderr, "vexa: first use: cannot write %s: %s\n", path.c_str(),
                 std::strerror(error));
    return false;
  }
  std::fprintf(stderr,
               "vexa: first use: wrote %s: a printer, a plotter and the screen class that "
               "fits; vexa-config changes them\n",
               path.c_str());
  return true;
}

}  // namespace platform
