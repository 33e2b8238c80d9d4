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

ReplacementFile::ReplacementFile(std::string name)
    : name_(std::move(name)), target_(replacement_target(name_)) {
  if (target_.refusal != nullptr || target_.error != 0) {
    error_ = target_.error != 0 ? target_.error : EIO;
    return;
  }
  temporary_ = temporary_pattern(target_.path);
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
  keep_owner_intent();
}

// mkstemp creates the file for its owner only: the new version gets the old one's permission
// bits, or those of a file created in the ordinary way. The owner and group are kept where the
// process may set them (root; a group the user belongs to), and left as made where it may not:
// the file is the user's own then. The mode is set after the owner, since a change of owner
// clears the set-id bits.
void ReplacementFile::keep_owner_intent() {
  if (target_.exists && (target_.owner != ::geteuid() || target_.group != ::getegid())) {
    if (::fchown(fd_, target_.owner, target_.group) != 0) {
      [[maybe_unused]] int ignored = ::fchown(fd_, static_cast<uid_t>(-1), target_.group);
    }
  }
  if (::fchmod(fd_, target_.mode) != 0) {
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

std::string ReplacementFile::reason() const {
  if (target_.refusal != nullptr) return target_.refusal;
  return std::strerror(error_ != 0 ? error_ : EIO);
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

bool ReplacementFile::finish() {
  if (fd_ < 0 || error_ != 0) return false;
  bool written = write_out({buffer_.data(), std::exchange(held_, 0)}) &&
                 (file_calls().fsync(fd_) == 0 || fail());
  // The descriptor is gone after close, whatever it reports.
  bool closed = file_calls().close(std::exchange(fd_, -1)) == 0 || fail();
  if (!written || !closed) {
    remove_temporary();
    return false;
  }
  finished_ = true;
  return true;
}

bool ReplacementFile::put_in_place() {
  if (!finished_ || !created_ || error_ != 0) return false;
  if (file_calls().rename(temporary_.c_str(), target_.path.c_str()) != 0) {
    fail();
    remove_temporary();
    return false;
  }
  created_ = false;
  removed_on_signal_.release();
  return true;
}

bool ReplacementFile::commit() {
  if (!finish()) return false;
  {
    EndingSignalsHeld held;
    if (!put_in_place()) return false;
  }
  return sync_directory();
}

// The rename is lasting only once the directory is synced too. A file system that cannot sync
// a directory says EINVAL: there is nothing more to do there.
bool ReplacementFile::sync_directory() {
  int fd =
      file_calls().open(folder_of(target_.path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return fail();
  bool synced = file_calls().fsync(fd) == 0 || errno == EINVAL || fail();
  bool closed = file_calls().close(fd) == 0 || fail();
  return synced && closed;
}

bool put_in_place_together(std::span<ReplacementFile* const> files) {
  {
    // A signal that comes meanwhile is delivered once all are in place, or once one could not
    // be.
    EndingSignalsHeld held;
    for (ReplacementFile* file : files) {
      if (!file->put_in_place()) return false;
    }
  }
  bool synced = true;
  for (ReplacementFile* file : files) synced = file->sync_directory() && synced;
  return synced;
}

}  // namespace platform
