#include "config/driver_files.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <memory>

#include "config/config_error.h"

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

struct FileCloser {
  void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void write_with_dos_line_ends(std::FILE* file, std::string_view content) {
  for (char c : content) {
    if (c == '\n') std::fputc('\r', file);
    std::fputc(c, file);
  }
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
  File file(std::fopen(name, "w"));
  if (!file) config_error(kCreatingDriverFiles);
  write_with_dos_line_ends(file.get(), content);
  // A full disk shows only here; a cut-off driver file must not pass for a finished one.
  bool written = std::ferror(file.get()) == 0;
  written = std::fclose(file.release()) == 0 && written;
  if (!written) {
    delete_file(name);
    config_error(kCreatingDriverFiles);
  }
}

}  // namespace vexa::config
