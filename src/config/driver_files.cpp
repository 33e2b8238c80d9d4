#include "config/driver_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string>

#include "config/config_error.h"
#include "config/file_calls.h"

namespace vexa::config {
namespace {

// Rows: output devices 1 to 4; columns: adapter 1 (Hercules) and 2 (CGA, EGA, VGA). One line per
// workstation, printer (21), plotter (11), screen (01), then the closing line without a line end.
constexpr std::array<std::array<std::string_view, kAdapters>, kOutputDeviceChoices>
    kAssignSysTable = {{
        {"01 IBMHERP3.SYS\n:EOA", "01 IBMBLMP3.SYS\n:EOA"},
        {"21 DD3EPSNL.SYS\n01 IBMHERP3.SYS\n:EOA", "21 DD3EPSNL.SYS\n01 IBMBLMP3.SYS\n:EOA"},
        {"11 IBMHP743.SYS\n01 IBMHERP3.SYS\n:EOA", "11 IBMHP743.SYS\n01 IBMBLMP3.SYS\n:EOA"},
        {"21 DD3EPSNL.SYS\n11 IBMHP743.SYS\n01 IBMHERP3.SYS\n:EOA",
         "21 DD3EPSNL.SYS\n11 IBMHP743.SYS\n01 IBMBLMP3.SYS\n:EOA"},
    }};

// The Hercules adapter is put into full graphics mode by its own utility before VEXA starts.
constexpr std::array<std::string_view, kAdapters> kRunVexaBatTable = {
    "ECHO OFF\nCLS\nBREAK OFF\nHGC FULL\nVEXA\n",
    "ECHO OFF\nCLS\nBREAK OFF\nVEXA\n",
};

constexpr std::string_view kCreatingDriverFiles = "creating driver files";

// The content as a DOS text file: every "\n" as carriage return and line feed.
std::string with_dos_line_ends(std::string_view content) {
  std::string text;
  for (char c : content) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return text;
}

// Writes all of text to fd; false when a write fails or writes nothing.
bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t written = file_calls().write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

std::string_view assign_sys_content(int adapter, int output_devices) {
  return kAssignSysTable.at(static_cast<std::size_t>(output_devices - 1))
      .at(static_cast<std::size_t>(adapter - 1));
}

std::string_view runvexa_bat_content(int adapter) {
  return kRunVexaBatTable.at(static_cast<std::size_t>(adapter - 1));
}

// unlink and not std::remove: a directory that happens to carry the name is not ours to remove.
void delete_file(const char* name) {
  ::unlink(name);
}

void write_driver_file(const char* name, std::string_view content) {
  int fd = file_calls().open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) config_error(kCreatingDriverFiles);
  // A full disk may show at any write or only at the close; a cut-off driver file must not pass
  // for a finished one.
  bool written = write_all(fd, with_dos_line_ends(content));
  written = file_calls().close(fd) == 0 && written;
  if (!written) {
    delete_file(name);
    config_error(kCreatingDriverFiles);
  }
}

}  // namespace vexa::config
