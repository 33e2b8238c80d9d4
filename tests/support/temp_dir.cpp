#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace vexa::test {
namespace {

namespace fs = std::filesystem;

std::string temporary_base() {
  const char* base = std::getenv("TMPDIR");
  return base != nullptr && *base != '\0' ? base : "/tmp";
}

// Tests take permissions away (a read-only directory, a folder that cannot be listed) to see
// how the programs cope; the owner gets them back on every directory of the tree so that
// remove_all can empty it, also where the tests do not run as root. Links are not followed:
// only real directories are walked.
void give_back_permissions(const fs::path& directory) {
  std::error_code ignored;
  fs::permissions(directory, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (fs::directory_iterator it(directory, ignored), end; !ignored && it != end;
       it.increment(ignored)) {
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) give_back_permissions(it->path());
  }
}

}  // namespace

TempDir::TempDir(const std::string& prefix) {
  std::string pattern = fs::absolute(temporary_base()).string() + "/" + prefix + "-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a directory " + pattern + ": " + std::strerror(errno));
  }
  path_ = std::move(pattern);
}

TempDir::TempDir(TempDir&& other) noexcept
    : path_(std::exchange(other.path_, {})), left_(std::exchange(other.left_, {})) {}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code error;
  if (!left_.empty()) fs::current_path(left_, error);
  give_back_permissions(path_);
  fs::remove_all(path_, error);
  if (error) std::cerr << "TempDir: cannot remove " << path_ << ": " << error.message() << "\n";
}

void TempDir::enter() {
  if (left_.empty()) left_ = fs::current_path().string();
  fs::current_path(path_);
}

}  // namespace vexa::test
