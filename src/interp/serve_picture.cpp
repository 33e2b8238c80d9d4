#include "interp/serve_picture.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/gsx/output_file.h"
#include "platform/native_part.h"
#include "platform/render/snapshot.h"
#include "platform/screen/headless_screen.h"
#include "platform/settings.h"

namespace vexa {
namespace {

constexpr const char* kDefaultTempFolder = "/tmp";

// A scratch folder made with mkdtemp and removed with all it holds.
class ScratchFolder {
 public:
  ScratchFolder() {
    const std::string& folder = platform::settings().temp_folder;
    std::string pattern = (folder.empty() ? kDefaultTempFolder : folder) + "/vexa-picture-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr)
      path_ = name.data();
    else
      error_ = std::strerror(errno);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  ~ScratchFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  /// The folder; "" when it could not be made.
  const std::string& path() const { return path_; }
  /// Why it could not be made.
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

ScreenPictureBytes read_back(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) return {"", "cannot read the picture back"};
  return {bytes, ""};
}

ScreenPictureBytes png(const platform::ScreenPicture& shown, const platform::NativePart& native,
                       const std::string& folder) {
  const std::string path = folder + "/screen.png";
  const int error = native.write_snapshot(
      shown.picture(), path, platform::snapshot_size(shown.raster().width), shown.glyph_metrics());
  if (error != 0) return {"", std::strerror(error)};
  return read_back(path);
}

ScreenPictureBytes svg(const platform::ScreenPicture& shown, const platform::NativePart& native,
                       const std::string& folder) {
  const std::string path = folder + "/screen.svg";
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {"", std::strerror(errno)};
  // Never kept under a numbered name: the file goes with the folder.
  platform::OutputFile file(fd, path, "screen", ".svg");
  if (!native.write_svg(shown.picture(), shown.glyph_metrics(), file) || !file.close()) {
    return {"", "cannot draw the picture"};
  }
  return read_back(path);
}

}  // namespace

ScreenPictureBytes screen_picture_bytes(std::string_view format) {
  const auto* screen = dynamic_cast<const platform::HeadlessScreen*>(&platform::screen_backend());
  if (screen == nullptr) return {"", "the screen is not headless"};
  const platform::NativePart* native = platform::native_part();
  if (native == nullptr) return {"", platform::native_part_error()};
  const ScratchFolder folder;
  if (folder.path().empty()) return {"", "cannot make a scratch folder: " + folder.error()};
  return format == "svg" ? svg(screen->picture(), *native, folder.path())
                         : png(screen->picture(), *native, folder.path());
}

}  // namespace vexa
