#include "CLibraryNeed.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "UniqueFd.h"
#include "publish/ReplayerBundle.h"

namespace vl::extractor {
namespace {

using Version = std::vector<unsigned long>;

// "2.34" as {2, 34}; empty for anything but dot-separated numbers.
Version ParseVersion(std::string_view text) {
  Version parts;
  unsigned long part = 0;
  bool digits = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      part = part * 10 + static_cast<unsigned long>(c - '0');
      digits = true;
      if (part > 1000000) return {};
    } else if (c == '.' && digits) {
      parts.push_back(part);
      part = 0;
      digits = false;
    } else {
      return {};
    }
  }
  if (!digits) return {};
  parts.push_back(part);
  return parts;
}

std::string ToText(const Version& version) {
  std::string text;
  for (const unsigned long part : version) text += (text.empty() ? "" : ".") + std::to_string(part);
  return text;
}

// The most a file may take for its release to be read from it: a C library is a few megabytes.
constexpr off_t kMostLibraryBytes = 64 << 20;
// How much of a version name is read: "GLIBC_" and a version are far shorter.
constexpr std::size_t kMostVersionNameBytes = 64;

// A 64-bit ELF file of this computer's byte order held in `bytes`, read with every offset checked.
// Whatever its tables say, the work it takes is bounded by its size.
class ElfImage {
 public:
  explicit ElfImage(std::string_view bytes) : bytes_(bytes) {
    valid_ = bytes.size() >= sizeof(Elf64_Ehdr) && std::memcmp(bytes.data(), ELFMAG, SELFMAG) == 0 &&
             bytes[EI_CLASS] == ELFCLASS64 && Read(0, header_);
  }
  bool Valid() const { return valid_; }

  // The highest version named "<prefix>x.y..." that the file requires of its libraries, from its
  // version-needs section; empty when it requires none, or when the section's chains lead outside it
  // or visit more entries than it can hold.
  Version HighestNeeded(std::string_view prefix) const {
    Elf64_Shdr needs{}, strings{};
    if (!VersionNeeds(needs) || !Section(needs.sh_link, strings) || !Inside(strings)) return {};
    const std::uint64_t begin = needs.sh_offset, end = needs.sh_offset + needs.sh_size;
    // Every entry takes 16 bytes of the section; a chain that visits more than it holds goes round.
    static_assert(sizeof(Elf64_Verneed) == 16 && sizeof(Elf64_Vernaux) == 16);
    std::uint64_t visits = needs.sh_size / 16;
    auto within = [&](std::uint64_t at) { return at >= begin && at <= end && end - at >= 16; };
    Version highest;
    std::uint64_t at = begin;
    for (std::uint64_t n = 0; n < needs.sh_info; ++n) {
      Elf64_Verneed need{};
      if (!within(at) || visits-- == 0 || !Read(at, need)) return {};
      std::uint64_t auxAt = at + need.vn_aux;
      for (unsigned a = 0; a < need.vn_cnt; ++a) {
        Elf64_Vernaux aux{};
        if (!within(auxAt) || visits-- == 0 || !Read(auxAt, aux)) return {};
        const std::string_view name = String(strings, aux.vna_name);
        if (name.substr(0, prefix.size()) == prefix) {
          const Version version = ParseVersion(name.substr(prefix.size()));
          if (!version.empty() && version > highest) highest = version;
        }
        if (aux.vna_next == 0) break;
        auxAt += aux.vna_next;
      }
      if (need.vn_next == 0) break;
      at += need.vn_next;
    }
    return highest;
  }

  // The dynamic loader the file names, or "".
  std::string Interpreter() const {
    if (header_.e_phentsize < sizeof(Elf64_Phdr) ||
        !Table(header_.e_phoff, header_.e_phnum, header_.e_phentsize))
      return "";
    for (unsigned i = 0; valid_ && i < header_.e_phnum; ++i) {
      Elf64_Phdr segment{};
      if (!Read(header_.e_phoff + std::uint64_t{i} * header_.e_phentsize, segment)) return "";
      if (segment.p_type != PT_INTERP) continue;
      if (segment.p_offset > bytes_.size() || segment.p_filesz > bytes_.size() - segment.p_offset) return "";
      const std::string_view path =
          bytes_.substr(segment.p_offset, std::min<std::uint64_t>(segment.p_filesz, PATH_MAX));
      return std::string(path.substr(0, path.find('\0')));
    }
    return "";
  }

 private:
  template <typename T>
  bool Read(std::uint64_t offset, T& out) const {
    if (offset > bytes_.size() || sizeof(T) > bytes_.size() - offset) return false;
    std::memcpy(&out, bytes_.data() + offset, sizeof(T));
    return true;
  }
  // Whether a table of `count` entries of `size` bytes at `offset` lies inside the file.
  bool Table(std::uint64_t offset, std::uint64_t count, std::uint64_t size) const {
    return offset <= bytes_.size() && count * size <= bytes_.size() - offset;
  }
  bool Section(unsigned index, Elf64_Shdr& out) const {
    return valid_ && index < header_.e_shnum && header_.e_shentsize >= sizeof(Elf64_Shdr) &&
           Read(header_.e_shoff + std::uint64_t{index} * header_.e_shentsize, out);
  }
  bool Inside(const Elf64_Shdr& section) const {
    return section.sh_offset <= bytes_.size() && section.sh_size <= bytes_.size() - section.sh_offset;
  }
  // The file's version-needs section (a file has one at most: the first is taken).
  bool VersionNeeds(Elf64_Shdr& out) const {
    if (!valid_ || header_.e_shentsize < sizeof(Elf64_Shdr) ||
        !Table(header_.e_shoff, header_.e_shnum, header_.e_shentsize))
      return false;
    for (unsigned i = 0; i < header_.e_shnum; ++i)
      if (Section(i, out) && out.sh_type == SHT_GNU_verneed) return Inside(out);
    return false;
  }
  // The string at `offset` of the string table `table`, as far as a version name reaches.
  std::string_view String(const Elf64_Shdr& table, std::uint64_t offset) const {
    if (offset >= table.sh_size) return {};
    const std::string_view rest = bytes_.substr(
        table.sh_offset + offset, std::min<std::uint64_t>(table.sh_size - offset, kMostVersionNameBytes));
    return rest.substr(0, rest.find('\0'));
  }

  std::string_view bytes_;
  Elf64_Ehdr header_{};
  bool valid_ = false;
};

// The C library release named in the file at `path` by the version text it prints ("GNU C Library
// (...) stable release version 2.31."). Empty when it holds none or cannot be read. Only a regular ELF
// file of a library's size is read, and its opening never waits (a FIFO in its place would).
Version ReleaseNamedIn(const std::string& path) {
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  struct stat info {};
  if (!fd.IsOpen() || ::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0 ||
      info.st_size > kMostLibraryBytes)
    return {};
  const auto size = static_cast<std::size_t>(info.st_size);
  void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.Get(), 0);
  if (mapped == MAP_FAILED) return {};
  const std::string_view bytes(static_cast<const char*>(mapped), size);
  static constexpr std::string_view kMark = " release version ";
  Version release;
  const std::size_t at = bytes.find(kMark);
  if (bytes.substr(0, SELFMAG) == ELFMAG && at != std::string_view::npos) {
    std::string_view text = bytes.substr(at + kMark.size(), 32);
    text = text.substr(0, text.find_first_not_of("0123456789."));
    while (!text.empty() && text.back() == '.') text.remove_suffix(1);
    release = ParseVersion(text);
  }
  ::munmap(mapped, size);
  return release;
}

// The release of the C library that comes with the dynamic loader at `loader`: the C library lies
// beside the loader's file and names its release (the loader itself does so only since 2.33).
Version LoaderRelease(const std::string& loader) {
  char real[PATH_MAX];
  if (!::realpath(loader.c_str(), real)) return {};
  const std::string path = real;
  const Version release = ReleaseNamedIn(path.substr(0, path.rfind('/') + 1) + "libc.so.6");
  return release.empty() ? ReleaseNamedIn(path) : release;
}

}  // namespace

std::string CLibraryShortfall(std::string_view image, const singlefile::ParseResult& payload) {
  static constexpr std::string_view kPrefix = "GLIBC_";
  const std::string libraries = std::string(kReplayerLibraryFolder) + "/";
  Version needed;
  std::string loader;
  for (const singlefile::PackedFile& file : payload.Files) {
    const bool replayer = file.Name == singlefile::kReplayerName;
    if (!replayer && file.Name.rfind(libraries, 0) != 0) continue;
    const ElfImage elf(image.substr(file.Offset, file.Size));
    if (!elf.Valid()) continue;
    if (replayer) loader = elf.Interpreter();
    if (const Version version = elf.HighestNeeded(kPrefix); version > needed) needed = version;
  }
  if (needed.empty() || loader.empty()) return "";
  const Version present = LoaderRelease(loader);
  if (present.empty() || !(present < needed)) return "";
  return "This show needs the GNU C library (glibc) " + ToText(needed) + " or newer; this computer has " +
         ToText(present) + ".";
}

}  // namespace vl::extractor
