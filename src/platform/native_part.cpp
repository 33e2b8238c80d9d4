#include "platform/native_part.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

#include "platform/build_note.h"
#include "platform/native_part_check.h"
#include "platform/path_exists.h"
#include "platform/program_folder.h"

// A program that links the native part in (the test programs) has its entry point already, and
// this weak reference then finds it; in vexa it stays null and the library is loaded.
extern "C" __attribute__((weak)) const platform::NativePart* vexa_native_part();

namespace platform {
namespace {

namespace fs = std::filesystem;

using Entry = const NativePart* (*)();

struct LoadedPart {
  const NativePart* part = nullptr;
  std::string error;
};

LoadedPart load() {
  if (vexa_native_part != nullptr) return {vexa_native_part(), ""};
  std::vector<std::string> paths = native_part_paths();
  for (const std::string& path : paths) {
    if (!path_exists(path, FinalLink::kItself)) continue;
    // A file that would crash the program when mapped, or that another build made, is named
    // with the reason and never loaded.
    if (std::string problem = native_part_problem(path, kThisBuildNote.id); !problem.empty()) {
      return {nullptr, path + ": " + problem};
    }
    // The library stays loaded for the run: the window and its picture's hooks point into it
    // until the program ends.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return {nullptr, dlerror()};
    auto entry = reinterpret_cast<Entry>(dlsym(library, kNativePartEntry));
    if (entry == nullptr) return {nullptr, dlerror()};
    return {entry(), ""};
  }
  std::string error = std::string("no ") + kNativePartFile + " at";
  for (const std::string& path : paths) error += " " + path;
  return {nullptr, error};
}

const LoadedPart& loaded_part() {
  static const LoadedPart loaded = load();
  return loaded;
}

}  // namespace

std::vector<std::string> native_part_paths() {
  std::vector<std::string> paths;
  const fs::path bin = program_folder();
  if (!bin.empty()) {
    paths.push_back((bin / "lib/vexa" / kNativePartFile).string());
    paths.push_back((bin / VEXA_NATIVE_FROM_BIN / kNativePartFile).lexically_normal().string());
  }
  // The build tree's own vexa finds its part in the first folder; no other program looks in
  // the build tree, nor anywhere the environment or the working directory could name.
  return paths;
}

const NativePart* native_part() {
  return loaded_part().part;
}

const std::string& native_part_error() {
  return loaded_part().error;
}

}  // namespace platform
