#pragma once
// The id of one build: 128 bits drawn when the build tree is configured, carried by vexa and by
// its native part in an ELF note of each (owner "VEXA"), so that vexa loads only the native part
// built with it, never another build's. A file that includes this header with
// VEXA_BUILD_ID_BYTES defined (the sixteen bytes, by commas) places the note in its binary.

#include <array>
#include <cstdint>

namespace platform {

/// The bytes of a build's id.
using BuildId = std::array<unsigned char, 16>;

/// The note's owner, with its NUL, and its type.
inline constexpr char kBuildNoteOwner[] = "VEXA";
inline constexpr std::uint32_t kBuildNoteType = 0x56584231;

/// The note as it lies in the file: the three words of an ELF note, the owner padded to four
/// bytes, the id.
struct BuildNote {
  std::uint32_t owner_size;
  std::uint32_t id_size;
  std::uint32_t type;
  char owner[8];
  BuildId id;
};

#ifdef VEXA_BUILD_ID_BYTES
namespace {
/// This build's note, kept by the linker in the binary's note segment.
[[gnu::used, gnu::section(".note.vexa.build")]] alignas(4) const BuildNote kThisBuildNote{
    sizeof kBuildNoteOwner, sizeof(BuildId), kBuildNoteType, "VEXA", {VEXA_BUILD_ID_BYTES}};
}  // namespace
#endif

}  // namespace platform
