#pragma once
// The files a printer or plotter writes its picture into: in the current directory, under the
// first free numbered name (vexa-print-001.pdf, vexa-print-002.pdf, ...). Each is written to a
// temporary first (".vexa-print.pdf.vexa-tmp-XXXXXX"), synced and closed, and only then given its
// name, by a rename that never replaces (a name taken meanwhile moves the copy on to the next
// number), and the directory is synced: after a power cut a copy is whole or absent. A copy
// whose files are not all kept leaves none of them, when the objects go or when an ending
// signal comes (platform/ending_signals.h). Every call goes through file_calls(), so tests can
// make any of them fail.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ending_signals.h"

namespace platform {

/// One output file, written to its temporary until closed; removed at destruction unless kept.
class OutputFile {
 public:
  /// Takes over an open descriptor of the temporary just made for the file named prefix, a
  /// number and suffix.
  OutputFile(int fd, std::string temporary, std::string_view prefix, std::string_view suffix);
  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&&) = delete;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Closes the file if still open, and removes it unless it was kept.
  ~OutputFile();

  /// The name it was kept under ("vexa-plot-007.svg"); "" until kept.
  const std::string& name() const { return name_; }
  /// Writes all the bytes; false, and the file marked failed, when a write fails.
  bool write(std::string_view bytes);
  /// Syncs and closes the file; false when that or any write before failed.
  bool close();

 private:
  friend bool keep_numbered_files(std::vector<OutputFile>& files);
  bool place(int n);
  void unplace() noexcept;

  int fd_;
  std::string temporary_;
  std::string prefix_;
  std::string suffix_;
  std::string name_;
  bool failed_ = false;
  bool closed_ = false;
  bool kept_ = false;
  RemovedOnSignal removed_on_signal_;
};

/// The name of number n: prefix, "-", n in at least three digits, suffix ("vexa-plot-007.svg").
std::string numbered_name(std::string_view prefix, int n, std::string_view suffix);

/// Makes a temporary file for each suffix, in the order of suffixes, for a copy to be kept by
/// keep_numbered_files. Empty when one cannot be made.
std::vector<OutputFile> create_numbered_files(std::string_view prefix,
                                              std::initializer_list<std::string_view> suffixes);

/// Gives closed files their names under the first number from 001 to 999 for which none of the
/// names is taken, with the ending signals held, and syncs the directory. False, with no file
/// left, when no number is free or a call fails.
bool keep_numbered_files(std::vector<OutputFile>& files);

}  // namespace platform
