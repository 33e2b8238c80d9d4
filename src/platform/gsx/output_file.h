#pragma once
// The files a printer or plotter writes its picture into: in the current directory, under the
// first free numbered name (vexa-print-001.pdf, vexa-print-002.pdf, ...), made with O_EXCL so
// that no file that exists is ever overwritten, even one that appears between the look and the
// creation. A file that was not kept is removed when it goes, or when an ending signal comes
// (platform/ending_signals.h), so a failed copy leaves nothing half written behind. Every call
// goes through file_calls(), so tests can make any of them fail.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ending_signals.h"

namespace platform {

/// One output file, open for writing until closed; removed at destruction unless kept.
class OutputFile {
 public:
  /// Takes over an open descriptor of the file just created under name.
  OutputFile(int fd, std::string name)
      : fd_(fd), name_(std::move(name)), removed_on_signal_(name_.c_str()) {}
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Closes the file if still open, and removes it unless keep() was called.
  ~OutputFile();

  /// The file's name in the current directory.
  const std::string& name() const { return name_; }
  /// Writes all the bytes; false, and the file marked failed, when a write fails.
  bool write(std::string_view bytes);
  /// Closes the file; false when it or any write before failed.
  bool close();
  /// Keeps the file when this object goes (and when a signal comes).
  void keep() {
    kept_ = true;
    removed_on_signal_.release();
  }

 private:
  int fd_;
  std::string name_;
  bool failed_ = false;
  bool kept_ = false;
  RemovedOnSignal removed_on_signal_;
};

/// The name of number n: prefix, "-", n in at least three digits, suffix ("vexa-plot-007.svg").
std::string numbered_name(std::string_view prefix, int n, std::string_view suffix);

/// Creates one file for each suffix under the first number from 001 to 999 for which none of
/// the names exists, in the order of suffixes. Empty when no number is free or a file cannot be
/// created for any other reason.
std::vector<OutputFile> create_numbered_files(std::string_view prefix,
                                              std::initializer_list<std::string_view> suffixes);

}  // namespace platform
