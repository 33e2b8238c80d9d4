#include "interp/kernel_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "platform/settings.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKernelName = "vexa";

/// The kernel's files besides kernel.json, which is written for this program.
constexpr std::array<const char*, 3> kKernelFiles{"start_kernel.py", "kernel_app.py",
                                                  "vexa_kernel.py"};

/// Where the kernel's files are, from the program's folder: an installation's, then a build
/// tree's.
constexpr std::array<const char*, 2> kKernelSources{"../share/jupyter/kernels/vexa",
                                                    "jupyter/kernels/vexa"};

/// The variables that name the user's Jupyter data folder, in the order Jupyter reads them,
/// with what goes after the value.
struct DataFolderRow {
  const char* variable;
  std::string platform::Settings::*setting;
  const char* below;
  bool relative_refused;  // a relative value is an error, not unset
};
constexpr std::array<DataFolderRow, 3> kDataFolderRows{{
    {"JUPYTER_DATA_DIR", &platform::Settings::jupyter_data, "", true},
    {"XDG_DATA_HOME", &platform::Settings::data_home, "jupyter", false},
    {"HOME", &platform::Settings::home, ".local/share/jupyter", true},
}};

// The length of the UTF-8 sequence text starts with, 0 when it starts with none: the shortest
// form of a code point up to U+10FFFF that is no surrogate.
std::size_t utf8_sequence(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  unsigned long code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(i) & 0x3F);
  }
  constexpr std::array<unsigned long, 5> kSmallest{0, 0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

// text as a JSON string: quotes, a backslash and control bytes escaped, UTF-8 kept as it is.
std::string json_text(std::string_view text) {
  std::string json = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8_sequence(text.substr(at));
    if (length == 0) throw InstallError("the program's path is not UTF-8: " + std::string(text));
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char escape[7];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      json += escape;
    } else {
      json.append(text.substr(at, length));
    }
    at += length;
  }
  return json + "\"";
}

// The folder holding every one of the kernel's files, beside the program.
fs::path kernel_sources(const fs::path& bin) {
  std::string looked;
  for (const char* source : kKernelSources) {
    const fs::path folder = (bin / source).lexically_normal();
    bool complete = true;
    for (const char* name : kKernelFiles) {
      std::error_code error;
      complete = complete && fs::is_regular_file(folder / name, error);
    }
    if (complete) return folder;
    looked += (looked.empty() ? "" : ", ") + folder.string();
  }
  throw InstallError("the kernel's files are not beside this program (looked in " + looked + ")");
}

std::string contents_of(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.good() && !file.eof()) throw InstallError("cannot read " + path.string());
  return text;
}

// Writes text to folder/name whole: into a new file of its own there, then renamed over name,
// so that a kernel being read or started never sees half a file, and a link at name is
// replaced, not followed.
void put_file(const fs::path& folder, const std::string& name, const std::string& text) {
  std::string temporary = (folder / ("." + name + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0)
    throw InstallError("cannot write in " + folder.string() + ": " + std::strerror(errno));
  const mode_t mask = umask(0);  // read, and put back at once
  umask(mask);
  bool written = fchmod(fd, 0644 & ~mask) == 0;
  for (std::size_t at = 0; written && at < text.size();) {
    const ssize_t wrote = write(fd, text.data() + at, text.size() - at);
    written = wrote > 0;
    if (written) at += static_cast<std::size_t>(wrote);
  }
  const int saved = errno;
  written = close(fd) == 0 && written;
  std::error_code error;
  if (written) fs::rename(temporary, folder / name, error);
  if (!written || error) {
    fs::remove(temporary, error);
    throw InstallError("cannot write " + (folder / name).string() + ": " +
                       (written ? error.message() : std::strerror(saved)));
  }
}

}  // namespace

fs::path user_kernels_folder() {
  for (const DataFolderRow& row : kDataFolderRows) {
    const std::string& value = platform::settings().*row.setting;
    if (value.empty()) continue;
    const fs::path folder(value);
    if (folder.is_relative()) {
      if (!row.relative_refused) continue;
      throw InstallError(std::string(row.variable) + " is not an absolute path: " + value);
    }
    return (folder / row.below / "kernels").lexically_normal();
  }
  throw InstallError("HOME is not set: no folder for the user's Jupyter kernels");
}

std::string kernel_json(const std::string& program) {
  return "{\n  \"argv\": [\"/usr/bin/python3\", \"{resource_dir}/start_kernel.py\", \"--vexa\", " +
         json_text(program) +
         ", \"-f\", \"{connection_file}\"],\n"
         "  \"display_name\": \"VEXA\",\n"
         "  \"language\": \"vexa\",\n"
         "  \"interrupt_mode\": \"signal\"\n}\n";
}

int install_kernel() {
  try {
    // The program itself, links resolved: the kernel runs this very vexa.
    std::error_code found;
    const fs::path program = fs::read_symlink("/proc/self/exe", found);
    if (found) throw InstallError("cannot tell where this program is: " + found.message());
    const fs::path sources = kernel_sources(program.parent_path());
    const std::string json = kernel_json(program.string());
    const fs::path target = user_kernels_folder() / kKernelName;
    std::error_code error;
    fs::create_directories(target, error);
    if (error) throw InstallError("cannot make " + target.string() + ": " + error.message());
    for (const char* name : kKernelFiles) put_file(target, name, contents_of(sources / name));
    put_file(target, "kernel.json", json);
    std::printf("installed the Jupyter kernel vexa in %s\n", target.c_str());
    return 0;
  } catch (const InstallError& error) {
    std::fprintf(stderr, "vexa: --install-kernel: %s\n", error.what());
    return 1;
  }
}

}  // namespace vexa
