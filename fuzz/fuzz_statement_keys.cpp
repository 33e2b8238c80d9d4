// Keys typed at VEXA: the whole program runs on each input, on the headless back end, from the
// title pages to the end of input, so every line goes through the line editor, the tokenizer,
// the checker, the evaluator and the plotting, and every command (FILE, SAVE, RESTORE, HELP,
// PRINT, PLOT) reads its keys from the same input. The first byte chooses the screen class (odd:
// the 80-column class); the rest are the keys, one a byte, as a script gives them.
//
// Each input starts from a fresh program: the Workspace, the ScreenLayout and the graphics
// binding as at start-up, and a scratch directory holding only ASSIGN.SYS and vexa.dat, so that
// a file one input saved cannot change what the next one does.

#include <sys/mman.h>
#include <unistd.h>

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "display/gsx_binding.h"
#include "display/screen_layout.h"
#include "interp/main_loop.h"
#include "interp/workspace.h"
#include "platform/gsx/assign_file.h"
#include "platform/screen/headless_screen.h"
#include "platform/screen_backend.h"
#include "platform/settings.h"
#include "platform/trace.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

/// A screen of either class, a printer and a plotter.
constexpr std::string_view kWideAssignment =
    "01 IBMHERP3.SYS\r\n21 DD3EPSNL.SYS\r\n"
    "11 IBMHP743.SYS\r\n:EOA\r\n";
constexpr std::string_view kNarrowAssignment =
    "01 IBMBLMP3.SYS\r\n21 DD3EPSNL.SYS\r\n"
    "11 IBMHP743.SYS\r\n:EOA\r\n";

/// The program's surroundings, made once for the whole run.
struct Surroundings {
  // libFuzzer's own paths (corpus, artifacts) are relative to where it was started, so the
  // program is only inside the scratch directory while it runs an input.
  std::string origin = fs::current_path();
  vexa::test::TempDir directory{"vexa-fuzz-keys"};
  int keys = memfd_create("vexa-keys", 0);  // the input, read back as key bytes
  std::FILE* console = std::fopen("/dev/null", "w");
};

Surroundings& surroundings() {
  static Surroundings instance;
  return instance;
}

void write_whole(const std::string& path, std::string_view bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

/// Empties the scratch directory, then puts in ASSIGN.SYS and a link to the built vexa.dat.
void fresh_directory(std::string_view assignment) {
  const std::string& path = surroundings().directory.path();
  for (const fs::directory_entry& entry : fs::directory_iterator(path)) fs::remove_all(entry);
  write_whole(path + "/" + platform::kAssignFileName, assignment);
  fs::create_symlink(VEXA_BUILD_DIR "/vexa.dat", path + "/vexa.dat");
}

/// Makes the input's bytes the keys the headless back end will read.
void set_keys(const std::uint8_t* data, std::size_t size) {
  const int keys = surroundings().keys;
  if (ftruncate(keys, 0) != 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    ssize_t written = pwrite(keys, data + done, size - done, static_cast<off_t>(done));
    if (written <= 0) std::abort();
    done += static_cast<std::size_t>(written);
  }
  if (lseek(keys, 0, SEEK_SET) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "");
  std::setlocale(LC_NUMERIC, "C");
  // The settings as vexa reads them (VEXA_SIMD chooses the path), without a trace or snapshot.
  platform::Settings settings = platform::settings_from_environment();
  settings.trace = {};
  settings.snapshot = {};
  platform::set_settings(std::move(settings));
  platform::reset_trace();
  if (surroundings().keys < 0 || surroundings().console == nullptr) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fresh_directory(data[0] % 2 == 0 ? kWideAssignment : kNarrowAssignment);
  set_keys(data + 1, size - 1);
  fs::current_path(surroundings().directory.path());

  vexa::workspace = vexa::Workspace{};
  vexa::screen_layout = vexa::ScreenLayout{};
  vexa::reset_gsx_binding();
  platform::install_screen_backend(std::make_unique<platform::HeadlessScreen>(
      surroundings().keys, fileno(surroundings().console)));
  vexa::run_vexa();
  fs::current_path(surroundings().origin);
  return 0;
}
