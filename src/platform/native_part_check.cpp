#include "platform/native_part_check.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {
namespace {

// The file, open for reading while the checks run.
class LibraryFile {
 public:
  explicit LibraryFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  LibraryFile(const LibraryFile&) = delete;
  LibraryFile& operator=(const LibraryFile&) = delete;
  ~LibraryFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

  // The bytes from offset on, as many as there are up to length.
  std::vector<unsigned char> read(std::uint64_t offset, std::uint64_t length) const {
    std::vector<unsigned char> bytes(length);
    std::size_t got = 0;
    while (got < length) {
      ssize_t n = ::pread(fd_, bytes.data() + got, length - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  int fd_;
};

// Whether offset and length lie within a file of size bytes (no sum that can overflow).
bool within(std::uint64_t offset, std::uint64_t length, std::uint64_t size) {
  return offset <= size && length <= size - offset;
}

template <class T>
T take(const std::vector<unsigned char>& bytes, std::size_t at) {
  T value;
  std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// Whether a note segment's bytes hold a build note with id.
bool carries_id(const std::vector<unsigned char>& notes, const BuildId& id) {
  std::size_t at = 0;
  while (notes.size() - at >= sizeof(Elf64_Nhdr)) {
    const auto header = take<Elf64_Nhdr>(notes, at);
    const std::uint64_t owner_at = at + sizeof header;
    const std::uint64_t id_at = owner_at + ((std::uint64_t{header.n_namesz} + 3) & ~3ULL);
    const std::uint64_t next = id_at + ((std::uint64_t{header.n_descsz} + 3) & ~3ULL);
    if (next > notes.size()) return false;
    if (header.n_type == kBuildNoteType && header.n_namesz == sizeof kBuildNoteOwner &&
        std::memcmp(notes.data() + owner_at, kBuildNoteOwner, sizeof kBuildNoteOwner) == 0 &&
        header.n_descsz == id.size()) {
      return std::memcmp(notes.data() + id_at, id.data(), id.size()) == 0;
    }
    at = static_cast<std::size_t>(next);
  }
  return false;
}

// What the program headers say against a file of size bytes.
std::string segments_problem(const LibraryFile& file, const Elf64_Ehdr& header, std::uint64_t size,
                             const BuildId& id) {
  if (header.e_phentsize != sizeof(Elf64_Phdr)) return "it is not a shared library";
  const std::uint64_t table_size = std::uint64_t{header.e_phnum} * sizeof(Elf64_Phdr);
  if (!within(header.e_phoff, table_size, size)) return "it is cut short";
  const std::vector<unsigned char> table = file.read(header.e_phoff, table_size);
  if (table.size() != table_size) return "it is cut short";
  bool ours = false;
  for (std::size_t i = 0; i < header.e_phnum; ++i) {
    const auto segment = take<Elf64_Phdr>(table, i * sizeof(Elf64_Phdr));
    if (segment.p_type == PT_LOAD && !within(segment.p_offset, segment.p_filesz, size)) {
      return "it is cut short";
    }
    if (segment.p_type == PT_NOTE && within(segment.p_offset, segment.p_filesz, size)) {
      ours = ours || carries_id(file.read(segment.p_offset, segment.p_filesz), id);
    }
  }
  return ours ? "" : "it is from another build of vexa";
}

}  // namespace

std::string native_part_problem(const std::string& path, const BuildId& id) {
  LibraryFile file(path);
  if (file.fd() < 0) return std::strerror(errno);
  struct stat info {};
  if (::fstat(file.fd(), &info) != 0) return std::strerror(errno);
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  const auto size = static_cast<std::uint64_t>(info.st_size);
  const std::vector<unsigned char> start = file.read(0, sizeof(Elf64_Ehdr));
  if (start.size() < SELFMAG || std::memcmp(start.data(), ELFMAG, SELFMAG) != 0) {
    return "it is not a shared library";
  }
  if (start.size() < sizeof(Elf64_Ehdr)) return "it is cut short";
  const auto header = take<Elf64_Ehdr>(start, 0);
  if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN) {
    return "it is not a shared library";
  }
  return segments_problem(file, header, size, id);
}

}  // namespace platform
