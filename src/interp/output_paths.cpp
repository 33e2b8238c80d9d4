#include "interp/output_paths.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/pc/search_folders.h"

namespace vexa {
namespace {

namespace fs = std::filesystem;

constexpr const char* kAssignName = "ASSIGN.SYS";
constexpr const char* kProgramDataName = "vexa.dat";

// An input of the run, as the file it is (device and inode) and how a message calls it.
struct Input {
  dev_t device;
  ino_t inode;
  const char* called;
};

void add_input(std::vector<Input>& inputs, const std::optional<std::string>& path,
               const char* called) {
  struct stat info {};
  if (path && ::stat(path->c_str(), &info) == 0)
    inputs.push_back({info.st_dev, info.st_ino, called});
}

// The inputs are looked up only when an output is named: the lookups cost the start a few
// system calls.
std::vector<Input> inputs_of_run(const std::string& run_file) {
  std::vector<Input> inputs;
  if (!run_file.empty()) add_input(inputs, run_file, "the --run file");
  struct stat info {};
  if (::fstat(STDIN_FILENO, &info) == 0)
    inputs.push_back({info.st_dev, info.st_ino, "standard input"});
  add_input(inputs, platform::find_in_folders(platform::assign_file_folders(), kAssignName, true),
            "the ASSIGN.SYS in use");
  add_input(inputs,
            platform::find_in_folders(platform::program_data_folders(), kProgramDataName, false),
            "the vexa.dat in use");
  return inputs;
}

// Whether path names an entry of the working directory, existing or not.
bool in_working_directory(const fs::path& path) {
  const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
  std::error_code folder_error;
  std::error_code here_error;
  const fs::path resolved = fs::weakly_canonical(folder, folder_error);
  const fs::path here = fs::current_path(here_error);
  return !folder_error && !here_error && resolved == here;
}

// What the output at path would hide, or nullptr.
const char* hidden_by(const std::string& path) {
  const fs::path name(path);
  const std::string file = name.filename().string();
  if (platform::equal_ignoring_case(file, kAssignName) && in_working_directory(name)) {
    return "it would hide ASSIGN.SYS";
  }
  if (file == kProgramDataName && in_working_directory(name)) return "it would hide vexa.dat";
  return nullptr;
}

// Why the output at path may not be written, or "".
std::string refusal(const std::string& path, bool regular_only, const std::vector<Input>& inputs) {
  if (const char* hidden = hidden_by(path)) return hidden;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "";
  if (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) {
    for (const Input& input : inputs) {
      if (input.device == info.st_dev && input.inode == info.st_ino) {
        return std::string("it is ") + input.called;
      }
    }
  }
  if (regular_only && !S_ISREG(info.st_mode)) return "it is not a regular file";
  return "";
}

}  // namespace

std::optional<std::string> refused_output(const platform::Settings& settings,
                                          const std::string& run_file) {
  const struct {
    const platform::NamedSetting& output;
    bool regular_only;
  } outputs[] = {{settings.trace, false}, {settings.snapshot, true}};
  std::optional<std::vector<Input>> inputs;
  for (const auto& o : outputs) {
    if (o.output.value.empty()) continue;
    if (o.regular_only && o.output.value == "-") continue;  // the snapshot to standard output
    if (!inputs) inputs = inputs_of_run(run_file);
    const std::string reason = refusal(o.output.value, o.regular_only, *inputs);
    if (!reason.empty()) {
      return "vexa: " + o.output.named_by + ": cannot write " + o.output.value + ": " + reason +
             "\n";
    }
  }
  return std::nullopt;
}

}  // namespace vexa
