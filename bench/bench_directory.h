#pragma once
// A working directory for a benchmark's run of vexa: vexa.dat (a link to the built one) and an
// ASSIGN.SYS naming the Hercules screen; and the built programs' paths.

#include <cstdio>
#include <filesystem>
#include <string>

namespace vexa::bench {

/// The top of the build tree: this program's folder, or the one above it.
inline std::filesystem::path build_tree() {
  auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  return std::filesystem::exists(here / "vexa.dat") ? here : here.parent_path();
}

/// $TMPDIR/name (made if missing) holding vexa.dat and ASSIGN.SYS.
inline std::filesystem::path prepare_directory(const std::string& name) {
  auto directory = std::filesystem::temp_directory_path() / name;
  std::filesystem::create_directories(directory);
  std::filesystem::remove(directory / "vexa.dat");
  std::filesystem::create_symlink(build_tree() / "vexa.dat", directory / "vexa.dat");
  if (std::FILE* assign = std::fopen((directory / "ASSIGN.SYS").c_str(), "wb")) {
    std::fputs("01 IBMHERP3.SYS\r\n:EOA", assign);
    std::fclose(assign);
  }
  return directory;
}

}  // namespace vexa::bench
