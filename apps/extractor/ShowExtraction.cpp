/*
 * Writes the parsed single-file payload into the private folder and removes that folder again,
 * working through open descriptors so that renamed folders and links are never followed. HasRoom
 * runs before WriteFiles and estimates blocks and directory entries from the payload alone.
 * WriteFiles creates each file exclusively and makes the folders it needs through OpenFolders.
 * RemoveFolder empties the folder through its descriptor with EmptyFolder, then deletes its name
 * only while that name still holds the same folder. Paths serve only for messages and for that
 * last name lookup.
 */
#include "ShowExtraction.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "UniqueFd.h"

namespace vl::extractor {
namespace {

using singlefile::PrintableText;

// Reads errno when it is called, so it must follow the failing call with no other system call in
// between.
std::string SystemError(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Loops because write may take only part of the bytes. An interrupted call is retried, and any
// other error gives false with errno left as write set it.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Opens the folder `path` (relative, checked) below the open folder `dir`, making each part that is
// missing with mode 0700. A part that exists must be a folder, never a link; -1 with errno set when
// anything is in the way.
int OpenFolders(int dir, const std::string& path) {
  // Works on a duplicate so that closing each level never closes the caller's `dir`. A failed dup
  // leaves -1, and the loop never runs.
  int current = ::dup(dir);
  for (std::size_t start = 0; current >= 0;) {
    const std::size_t slash = path.find('/', start);
    // For "a/b", the first part is "a" (slash at 1) and the second, with no slash left, is "b" up
    // to the end of the string.
    const std::string part = path.substr(start, slash == std::string::npos ? slash : slash - start);
    // An existing part is accepted here, and the openat below then refuses it unless it is a real
    // folder and not a link.
    if (::mkdirat(current, part.c_str(), 0700) != 0 && errno != EEXIST) {
      const int error = errno;
      ::close(current);
      errno = error;
      return -1;
    }
    const int next = ::openat(current, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // errno is saved across close, which may change it, so a failed openat reports its own reason.
    const int error = errno;
    ::close(current);
    errno = error;
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return current;
}

// Removes everything in the open folder `dir`, never following a link.
void EmptyFolder(int dir) {
  // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
  // handed over and `dir` stays open for the fstatat and unlinkat calls below. Release keeps the
  // UniqueFd from closing it a second time.
  UniqueFd copy(::fcntl(dir, F_DUPFD_CLOEXEC, 0));
  DIR* listing = copy.IsOpen() ? ::fdopendir(copy.Get()) : nullptr;
  if (!listing) return;
  copy.Release();
  // Names are gathered first: removing while reading may skip entries.
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(listing))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
      names.emplace_back(entry->d_name);
  ::closedir(listing);
  for (const std::string& name : names) {
    struct stat info {};
    // AT_SYMLINK_NOFOLLOW makes a link to a folder count as a plain entry, so it is unlinked and
    // never descended into. Entries that cannot be looked at or removed are skipped quietly.
    if (::fstatat(dir, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      // The inner folder is emptied first because AT_REMOVEDIR removes only an empty folder.
      const UniqueFd inner(::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (inner.IsOpen()) EmptyFolder(inner.Get());
      ::unlinkat(dir, name.c_str(), AT_REMOVEDIR);
    } else {
      ::unlinkat(dir, name.c_str(), 0);
    }
  }
}

}  // namespace

bool HasRoom(int folder, const std::string& path, const singlefile::ParseResult& payload, std::string& why) {
  struct statvfs room {};
  if (::fstatvfs(folder, &room) != 0) {
    why = SystemError("cannot look at " + PrintableText(path));
    return false;
  }
  // Sizes are rounded up to whole blocks of f_frsize, the unit f_bavail counts in, falling back to
  // f_bsize and then to 4096 when the system reports zero.
  const std::uint64_t block = room.f_frsize ? room.f_frsize : room.f_bsize ? room.f_bsize : 4096;
  std::unordered_set<std::string_view> folders;
  std::uint64_t bytes = 0;
  for (const singlefile::PackedFile& file : payload.Files) {
    // With 4096-byte blocks, a 5000-byte file counts as 8192 bytes and an empty file as 0.
    bytes += (file.Size + block - 1) / block * block;
    const std::string_view name = file.Name;
    // Every distinct folder prefix of a name adds one block: "a/b/c" adds "a" and "a/b" once each,
    // however many files share them. The set holds views into the payload's names, which outlive
    // it.
    for (std::size_t slash = name.find('/'); slash != std::string_view::npos;
         slash = name.find('/', slash + 1))
      if (folders.insert(name.substr(0, slash)).second) bytes += block;
  }
  const std::uint64_t free = static_cast<std::uint64_t>(room.f_bavail) * block;
  if (bytes > free) {
    // Free space is rounded down and the need rounded up, so a need of 1048577 bytes shows as 2
    // MB.
    why = PrintableText(path) + " has " + std::to_string(free / 1048576) + " MB free, the show needs " +
          std::to_string((bytes + 1048575) / 1048576) + " MB";
    return false;
  }
  // Some file systems (btrfs, for one) report no count of entries at all.
  const std::uint64_t entries = payload.Files.size() + folders.size();
  // f_favail counts the entries an unprivileged process may still make, and files plus folders
  // together must fit.
  if (room.f_files != 0 && entries > room.f_favail) {
    why = PrintableText(path) + " has room for " + std::to_string(room.f_favail) +
          " more files, the show needs " + std::to_string(entries);
    return false;
  }
  return true;
}

bool WriteFiles(int folder, const std::string& path, std::string_view image,
                const singlefile::ParseResult& payload, std::string& error) {
  // The packer writes the files of one folder one after the other: the folder opened last is kept.
  std::string parentName;
  UniqueFd parent;
  for (const singlefile::PackedFile& file : payload.Files) {
    std::string why;
    const std::string shown = PrintableText(path + "/" + file.Name);
    // The name and its byte range are checked before anything is written for this file. The offset
    // is compared first so that the subtraction cannot wrap.
    if (!singlefile::IsSafeRelativeName(file.Name, &why) || file.Offset > image.size() ||
        file.Size > image.size() - file.Offset) {
      error = "refused packed file \"" + PrintableText(file.Name) + "\"";
      return false;
    }
    const mode_t mode = file.Name == singlefile::kReplayerName ? 0700 : 0600;
    const std::size_t slash = file.Name.rfind('/');
    const std::string folderName = slash == std::string::npos ? "" : file.Name.substr(0, slash);
    // The folder descriptor is reopened only when a file's folder differs from the previous one. A
    // top-level file is written into `folder` directly and leaves `parent` as it was.
    if (!folderName.empty() && (!parent.IsOpen() || folderName != parentName)) {
      parentName = folderName;
      parent = UniqueFd(OpenFolders(folder, folderName));
      if (!parent.IsOpen()) {
        error = SystemError("cannot create " + PrintableText(path + "/" + folderName));
        return false;
      }
    }
    const std::string leaf = slash == std::string::npos ? file.Name : file.Name.substr(slash + 1);
    UniqueFd fd(::openat(folderName.empty() ? folder : parent.Get(), leaf.c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
    if (!fd.IsOpen()) {
      error = SystemError("cannot create " + shown);
      return false;
    }
    if (!WriteAll(fd.Get(), image.substr(file.Offset, file.Size))) {
      error = SystemError("cannot write " + shown);
      return false;
    }
    // The descriptor is taken from the UniqueFd so that it is closed exactly once, and an error
    // reported by close still fails the extraction.
    if (::close(fd.Release()) != 0) {
      error = SystemError("cannot write " + shown);
      return false;
    }
  }
  return true;
}

void RemoveFolder(int base, int folder, const std::string& path) {
  struct stat made {
  }, named{};
  // The folder's identity is taken from the descriptor before anything is removed; if fstat fails,
  // nothing is removed.
  if (::fstat(folder, &made) != 0) return;
  EmptyFolder(folder);
  // Takes the last component of `path`. With no slash, rfind gives npos and npos + 1 wraps to 0,
  // which takes the whole path.
  const std::string name = path.substr(path.rfind('/') + 1);
  // The name is removed only while it still refers to the same device and inode as the emptied
  // folder.
  if (::fstatat(base, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == made.st_dev &&
      named.st_ino == made.st_ino)
    ::unlinkat(base, name.c_str(), AT_REMOVEDIR);
}

}  // namespace vl::extractor
