#include "platform/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/file_calls.h"
#include "platform/write_all.h"

namespace platform {
namespace {

/// The permissions a file created by fopen(name, "w") gets: 0666 less the umask.
mode_t created_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

/// The directory that holds name: the part before its last slash, "." for a bare name.
std::string directory_of(const std::string& name) {
  std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

}  // namespace

ReplacementFile::ReplacementFile(std::string name)
    : name_(std::move(name)), temporary_(name_ + ".XXXXXX") {
  // No signal between the making of the file and its watch: it could not be removed.
  EndingSignalsHeld held;
  int fd = file_calls().mkstemp(temporary_.data());
  if (fd < 0) {
    fail();
    return;
  }
  fd_ = fd;
  created_ = true;
  removed_on_signal_ = RemovedOnSignal(temporary_.c_str());
  // mkstemp creates the file for its owner only; the new version gets the permissions of a file
  // created in the ordinary way.
  if (::fchmod(fd, created_file_mode()) != 0) {
    fail();
    remove_temporary();
  }
}

ReplacementFile::~ReplacementFile() {
  remove_temporary();
}

void ReplacementFile::remove_temporary() noexcept {
  if (fd_ >= 0) file_calls().close(std::exchange(fd_, -1));
  if (created_) ::unlink(temporary_.c_str());
  created_ = false;
  removed_on_signal_.release();
}

bool ReplacementFile::fail() {
  if (error_ == 0) error_ = errno != 0 ? errno : EIO;
  return false;
}

bool ReplacementFile::write_out(std::string_view bytes) {
  return write_all(fd_, bytes, file_calls().write) || fail();
}

bool ReplacementFile::write(std::string_view bytes) {
  // Once a write has failed the file is incomplete: nothing more is written to it.
  if (fd_ < 0 || error_ != 0) return false;
  while (!bytes.empty()) {
    std::size_t n = std::min(bytes.size(), buffer_.size() - held_);
    std::memcpy(buffer_.data() + held_, bytes.data(), n);
    held_ += n;
    bytes.remove_prefix(n);
    if (held_ == buffer_.size()) {
      held_ = 0;
      if (!write_out({buffer_.data(), buffer_.size()})) return false;
    }
  }
  return true;
}

bool ReplacementFile::commit() {
  if (fd_ < 0 || error_ != 0) return false;
  bool written = write_out({buffer_.data(), std::exchange(held_, 0)}) &&
                 (file_calls().fsync(fd_) == 0 || fail());
  // The descriptor is gone after close, whatever it reports.
  bool closed = file_calls().close(std::exchange(fd_, -1)) == 0 || fail();
  if (!written || !closed) {
    remove_temporary();
    return false;
  }
  {
    EndingSignalsHeld held;
    if (file_calls().rename(temporary_.c_str(), name_.c_str()) != 0) {
      fail();
      remove_temporary();
      return false;
    }
    created_ = false;
    removed_on_signal_.release();
  }
  return sync_directory();
}

// The rename is lasting only once the directory is synced too. A file system that cannot sync
// a directory says EINVAL: there is nothing more to do there.
bool ReplacementFile::sync_directory() {
  int fd = file_calls().open(directory_of(name_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return fail();
  bool synced = file_calls().fsync(fd) == 0 || errno == EINVAL || fail();
  bool closed = file_calls().close(fd) == 0 || fail();
  return synced && closed;
}

}  // namespace platform
