#include "platform/gsx/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/file_calls.h"
#include "platform/replacement_target.h"
#include "platform/write_all.h"

namespace platform {
namespace {

constexpr int kLastNumber = 999;  // the names keep three digits

// In the browser a sync stores the whole folder in the browser's database and waits for it,
// which the drawing of a copy cannot do; the page stores the folder itself at the next key wait.
#if defined(__EMSCRIPTEN__)
constexpr bool kSyncs = false;
#else
constexpr bool kSyncs = true;
#endif

// The permissions a file created by fopen(name, "w") gets: 0666 less the umask.
mode_t created_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Whether anything, a dangling link included, has the name.
bool name_taken(const std::string& name) {
  struct stat info {};
  return lstat(name.c_str(), &info) == 0 || errno != ENOENT;
}

// The rename is lasting only once the directory is synced too. A file system that cannot sync
// a directory says EINVAL: there is nothing more to do there.
bool sync_working_directory() {
  if (!kSyncs) return true;
  int fd = file_calls().open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  bool synced = file_calls().fsync(fd) == 0 || errno == EINVAL;
  bool closed = file_calls().close(fd) == 0;
  return synced && closed;
}

}  // namespace

OutputFile::OutputFile(int fd, std::string temporary, std::string_view prefix,
                       std::string_view suffix)
    : fd_(fd),
      temporary_(std::move(temporary)),
      prefix_(prefix),
      suffix_(suffix),
      removed_on_signal_(temporary_.c_str()) {}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      temporary_(std::move(other.temporary_)),
      prefix_(std::move(other.prefix_)),
      suffix_(std::move(other.suffix_)),
      name_(std::move(other.name_)),
      failed_(other.failed_),
      closed_(other.closed_),
      kept_(std::exchange(other.kept_, true)),
      removed_on_signal_(std::move(other.removed_on_signal_)) {}

OutputFile::~OutputFile() {
  if (fd_ >= 0) file_calls().close(fd_);
  if (kept_) return;
  unplace();
  ::unlink(temporary_.c_str());
}

bool OutputFile::write(std::string_view bytes) {
  // Once a write has failed the file is incomplete: nothing more is written to it.
  if (!failed_ && !write_all(fd_, bytes, file_calls().write)) failed_ = true;
  return !failed_;
}

bool OutputFile::close() {
  if (fd_ >= 0) {
    if (kSyncs && !failed_ && file_calls().fsync(fd_) != 0) failed_ = true;
    if (file_calls().close(std::exchange(fd_, -1)) != 0) failed_ = true;
    closed_ = !failed_;
  }
  return !failed_;
}

// The temporary takes number n's name, unless something has it.
bool OutputFile::place(int n) {
  std::string name = numbered_name(prefix_, n, suffix_);
  if (file_calls().rename_noreplace(temporary_.c_str(), name.c_str()) != 0) return false;
  name_ = std::move(name);
  return true;
}

// A name given but not kept goes back to the temporary, which is ours alone.
void OutputFile::unplace() noexcept {
  if (name_.empty()) return;
  if (::rename(name_.c_str(), temporary_.c_str()) != 0) ::unlink(name_.c_str());
  name_.clear();
}

std::string numbered_name(std::string_view prefix, int n, std::string_view suffix) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "-%03d", n);
  return std::string(prefix) + digits + std::string(suffix);
}

std::vector<OutputFile> create_numbered_files(std::string_view prefix,
                                              std::initializer_list<std::string_view> suffixes) {
  std::vector<OutputFile> files;
  for (std::string_view suffix : suffixes) {
    std::string temporary = temporary_pattern(std::string(prefix) + std::string(suffix));
    // No signal between the making of the file and its watch: it could not be removed.
    EndingSignalsHeld held;
    int fd = file_calls().mkstemp(temporary.data());
    if (fd < 0) return {};
    files.emplace_back(fd, std::move(temporary), prefix, suffix);
    // mkstemp creates the file for its owner only; a copy gets the permissions of a file
    // created in the ordinary way.
    if (::fchmod(fd, created_file_mode()) != 0) return {};
  }
  return files;
}

bool keep_numbered_files(std::vector<OutputFile>& files) {
  for (const OutputFile& file : files) {
    if (!file.closed_) return false;
  }
  for (int n = 1; n <= kLastNumber; ++n) {
    bool free = true;
    for (const OutputFile& file : files) {
      free = free && !name_taken(numbered_name(file.prefix_, n, file.suffix_));
    }
    if (!free) continue;
    EndingSignalsHeld held;
    bool placed = true;
    for (OutputFile& file : files) placed = placed && file.place(n);
    if (placed) break;
    // Another program took a name since the look: this number's names are given back, and the
    // next number is tried.
    const bool taken = errno == EEXIST;
    for (OutputFile& file : files) file.unplace();
    if (!taken) return false;
  }
  if (files.empty() || files.front().name_.empty() || !sync_working_directory()) {
    for (OutputFile& file : files) file.unplace();
    return false;
  }
  for (OutputFile& file : files) {
    file.kept_ = true;
    file.removed_on_signal_.release();
  }
  return true;
}

}  // namespace platform
