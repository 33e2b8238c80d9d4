#include "files/replacement_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vexa {
namespace {

/// The permissions a file created by fopen(name, "w") gets: 0666 less the umask.
mode_t created_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

ReplacementFile::ReplacementFile(const std::string& name)
    : name_(name), temporary_(name + ".XXXXXX") {
  int fd = ::mkstemp(temporary_.data());
  if (fd < 0) return;
  // mkstemp creates the file for its owner only; the new version gets the permissions of a file
  // created in the ordinary way.
  std::FILE* file = ::fchmod(fd, created_file_mode()) == 0 ? ::fdopen(fd, "wb") : nullptr;
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temporary_.c_str());
    return;
  }
  file_.reset(file);
  created_ = true;
}

ReplacementFile::~ReplacementFile() {
  if (committed_ || !created_) return;
  file_.reset();
  ::unlink(temporary_.c_str());
}

bool ReplacementFile::write(const char* text, std::size_t length) {
  return file_ != nullptr && std::fwrite(text, 1, length, file_.get()) == length;
}

bool ReplacementFile::commit() {
  if (file_ == nullptr) return false;
  // The last buffered bytes are written only now, so a full disk may show here or at the close.
  bool flushed = std::fflush(file_.get()) == 0;
  bool closed = std::fclose(file_.release()) == 0;
  if (!flushed || !closed) return false;
  if (std::rename(temporary_.c_str(), name_.c_str()) != 0) return false;
  committed_ = true;
  return true;
}

}  // namespace vexa
