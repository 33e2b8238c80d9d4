#pragma once
// Faults injected through a table of file calls (platform/file_calls.h, config/file_calls.h): a
// FaultPlan counts the calls made on the files it watches, each kind apart, and makes the N-th
// call of one kind fail with an errno, or raise a signal (a pause point for the signal tests
// that needs no sleep). Calls on other files (the trace of a test, a terminal) pass untouched.
//
//   FaultPlan plan({FileCall::fsync, 2, EIO});
//   platform::FileCallsOverride calls(plan_file_calls(plan));   // support/platform_faults.h
//   ... code under test ...
//   EXPECT_TRUE(plan.fired());

#include <array>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vexa::test {

/// The kinds of call a table holds.
enum class FileCall { write, fsync, close, rename, mkstemp, open, rename_noreplace };
inline constexpr std::array<FileCall, 7> kFileCalls = {
    FileCall::write,   FileCall::fsync, FileCall::close,           FileCall::rename,
    FileCall::mkstemp, FileCall::open,  FileCall::rename_noreplace};
/// The name of a kind, as the system calls it.
inline const char* file_call_name(FileCall call) {
  constexpr std::array<const char*, kFileCalls.size()> kNames = {
      "write", "fsync", "close", "rename", "mkstemp", "open", "renameat2"};
  return kNames[static_cast<std::size_t>(call)];
}

// The fault matrix (every call, every N, every errno) runs in the sanitize build only, whose
// run-time sees any misuse of memory on the paths the faults open.
#if defined(__SANITIZE_ADDRESS__)
#define VEXA_FAULT_MATRIX 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VEXA_FAULT_MATRIX 1
#endif
#endif
#ifndef VEXA_FAULT_MATRIX
#define VEXA_FAULT_MATRIX 0
#endif

/// Whether this build runs the whole fault matrix.
inline constexpr bool kFaultMatrix = VEXA_FAULT_MATRIX != 0;
/// Why a matrix test is skipped in the plain build.
inline constexpr const char* kFaultMatrixSkipped =
    "the fault matrix runs in the sanitize build only";

/// The errnos a full disk, a failing disk and a full quota give.
inline constexpr std::array<int, 3> kDiskErrors = {ENOSPC, EIO, EDQUOT};

/// One fault: the n-th call (from 1) of a kind fails with error, or raises signal instead when
/// signal is not 0 (before the call is made).
struct Fault {
  FileCall call;
  int n;
  int error = EIO;
  int signal = 0;
};

/// The counts and the fault of one run. One plan at a time is active.
class FaultPlan {
 public:
  /// Watches every path, with no fault (only counting).
  FaultPlan() : FaultPlan(std::nullopt) {}
  /// Watches the paths watch accepts (all when empty), with an optional fault.
  explicit FaultPlan(std::optional<Fault> fault,
                     std::function<bool(const std::string&)> watch = nullptr)
      : fault_(fault), watch_(std::move(watch)) {}

  /// Whether a call on path is counted (and the descriptor it makes watched).
  bool watches(const char* path) const { return !watch_ || watch_(path); }
  /// Whether calls on fd are counted.
  bool watches(int fd) const { return fds_.count(fd) != 0; }
  /// Counts a call of a kind; true when it is the one to fail (errno is then set).
  bool hit(FileCall call) {
    int n = ++counts_[static_cast<std::size_t>(call)];
    calls_.push_back(call);
    if (!fault_ || fired_ || fault_->call != call || fault_->n != n) return false;
    fired_ = true;
    if (fault_->signal != 0) {
      raise_signal();
      return false;
    }
    errno = fault_->error;
    return true;
  }
  /// A descriptor made on a watched path; one closed.
  void watch_fd(int fd) { fds_.insert(fd); }
  void forget_fd(int fd) { fds_.erase(fd); }

  /// Calls of a kind counted so far.
  int count(FileCall call) const { return counts_[static_cast<std::size_t>(call)]; }
  /// Every counted call, in order.
  const std::vector<FileCall>& calls() const { return calls_; }
  /// Whether the fault came.
  bool fired() const { return fired_; }

 private:
  void raise_signal() const { std::raise(fault_->signal); }

  std::optional<Fault> fault_;
  std::function<bool(const std::string&)> watch_;
  std::set<int> fds_;
  std::array<int, kFileCalls.size()> counts_{};
  std::vector<FileCall> calls_;
  bool fired_ = false;
};

}  // namespace vexa::test
