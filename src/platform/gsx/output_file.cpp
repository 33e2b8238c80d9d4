#include "platform/gsx/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/file_calls.h"
#include "platform/write_all.h"

namespace platform {
namespace {

constexpr int kLastNumber = 999;  // the names keep three digits

// Whether anything, a dangling link included, has the name.
bool name_taken(const std::string& name) {
  struct stat info {};
  return lstat(name.c_str(), &info) == 0 || errno != ENOENT;
}

bool any_taken(std::string_view prefix, int n, std::initializer_list<std::string_view> suffixes) {
  for (std::string_view suffix : suffixes) {
    if (name_taken(numbered_name(prefix, n, suffix))) return true;
  }
  return false;
}

// What one attempt at a number came to.
enum class Attempt { kMade, kTaken, kFailed };

Attempt create_all(std::string_view prefix, int n, std::initializer_list<std::string_view> suffixes,
                   std::vector<OutputFile>& files) {
  for (std::string_view suffix : suffixes) {
    std::string name = numbered_name(prefix, n, suffix);
    // No signal between the making of the file and its watch: it could not be removed.
    EndingSignalsHeld held;
    int fd = file_calls().open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      // Another program took the name since the look: the files made so far go, and the next
      // number is tried.
      Attempt attempt = errno == EEXIST ? Attempt::kTaken : Attempt::kFailed;
      files.clear();
      return attempt;
    }
    files.emplace_back(fd, std::move(name));
  }
  return Attempt::kMade;
}

}  // namespace

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      name_(std::move(other.name_)),
      failed_(other.failed_),
      kept_(std::exchange(other.kept_, true)),
      removed_on_signal_(std::move(other.removed_on_signal_)) {}

OutputFile::~OutputFile() {
  if (fd_ >= 0) file_calls().close(fd_);
  if (!kept_) std::remove(name_.c_str());
}

bool OutputFile::write(std::string_view bytes) {
  // Once a write has failed the file is incomplete: nothing more is written to it.
  if (!failed_ && !write_all(fd_, bytes, file_calls().write)) failed_ = true;
  return !failed_;
}

bool OutputFile::close() {
  if (fd_ >= 0 && file_calls().close(std::exchange(fd_, -1)) != 0) failed_ = true;
  return !failed_;
}

std::string numbered_name(std::string_view prefix, int n, std::string_view suffix) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d", n);
  return std::string(prefix) + digits + std::string(suffix);
}

std::vector<OutputFile> create_numbered_files(std::string_view prefix,
                                              std::initializer_list<std::string_view> suffixes) {
  std::vector<OutputFile> files;
  for (int n = 1; n <= kLastNumber; ++n) {
    if (any_taken(prefix, n, suffixes)) continue;
    switch (create_all(prefix, n, suffixes, files)) {
      case Attempt::kMade:
        return files;
      case Attempt::kTaken:
        continue;
      case Attempt::kFailed:
        return files;
    }
  }
  return files;
}

}  // namespace platform
