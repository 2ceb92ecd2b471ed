#include "publish/ReplayerPlacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "pool/Exceptions.h"
#include "publish/ReplayerBundle.h"

namespace fs = std::filesystem;

namespace vl {

namespace {

constexpr std::size_t kCopyChunk = 1 << 20;
// Names tried for a temporary file before giving up: more than any folder has taken.
constexpr int kTempAttempts = 100;

[[noreturn]] void Refuse(const std::string& entry, const std::string& reason) {
  throw EFCreateError("Cannot write the replayer over \"" + entry + "\". " + reason);
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

// Refuses `path` when it is another user's; `info` holds its own details (not a link's target's).
void RefuseForeign(const std::string& path, const struct stat& info) {
  if (info.st_uid == ::geteuid()) return;
  if (S_ISLNK(info.st_mode))
    Refuse(path, "\"" + path +
                     "\" is a symbolic link owned by another user; the replayer is never written through "
                     "it. Remove it or choose another destination folder.");
  Refuse(path, "\"" + path +
                   "\" belongs to another user; the replayer is never written over or into another "
                   "user's files, which it would then run. Remove it or choose another destination "
                   "folder.");
}

// Every entry below the folder `folder` (never following links) must be the user's own; the files
// among them are handed to `checkTarget`.
void CheckOwnTree(const fs::path& folder, const std::function<void(const std::string&)>& checkTarget) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat info {};
    if (::lstat(it->path().c_str(), &info) != 0) Refuse(it->path().string(), ErrorText(errno));
    RefuseForeign(it->path().string(), info);
    if (S_ISDIR(info.st_mode))
      CheckOwnTree(it->path(), checkTarget);
    else if (S_ISREG(info.st_mode))
      checkTarget(it->path().string());
  }
  if (ec) Refuse(folder.string(), ec.message());
}

// Renames `from` to the free name `to`; fails with EEXIST when `to` was taken meanwhile.
int RenameToFreeName(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without that kind of rename (FAT on a stick has no owners to guard anyway).
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

// Copies the regular file `source` to the new file `target`, with the source's permission bits.
void CopyNewFile(const std::string& source, const std::string& target) {
  const auto fail = [&](int error) -> void {
    throw EFCreateError("Cannot copy \"" + source + "\" to \"" + target + "\". " + ErrorText(error));
  };
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) fail(errno);
  struct stat info {};
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(in);
    throw EFCreateError("Cannot copy \"" + source + "\" to \"" + target + "\". Not a regular file");
  }
  const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) {
    const int error = errno;
    ::close(in);
    fail(error);
  }
  std::string buffer(kCopyChunk, '\0');
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(in, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got < 0) error = errno;
      break;
    }
    for (ssize_t done = 0; done < got && error == 0;) {
      const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
      if (put < 0 && errno != EINTR) error = errno;
      if (put > 0) done += put;
    }
    if (error != 0) break;
  }
  ::close(in);
  if (error == 0 && ::fchmod(out, info.st_mode & 0777) != 0) error = errno;
  if (::close(out) != 0 && error == 0) error = errno;
  if (error != 0) {
    ::unlink(target.c_str());
    fail(error);
  }
}

// The library folder, made privately beside its place and filled; the caller puts it in place.
std::string FreshLibraryFolder(const std::string& elements, const std::string& destFolder) {
  std::string pattern = destFolder + "/.~" + kReplayerLibraryFolder + ".XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    throw EFCreateError("Cannot create folder \"" + pattern + "\". " + ErrorText(errno));
  const std::string fresh = pattern;
  try {
    const std::string source = elements + "/" + kReplayerLibraryFolder;
    for (const std::string& name : FilesBelow(source, "")) {
      MakeFoldersFor(fresh, name);
      CopyNewFile(source + "/" + name, fresh + "/" + name);
    }
    if (::chmod(fresh.c_str(), 0755) != 0)
      throw EFCreateError("Cannot open folder \"" + fresh + "\" to others. " + ErrorText(errno));
  } catch (...) {
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    throw;
  }
  return fresh;
}

// Puts the filled folder `fresh` in place of `target`, which `existed` (then as the user's own
// folder); the old one goes.
void PutFolderInPlace(const std::string& fresh, const std::string& target, bool existed) {
  const auto fail = [&](int error) {
    std::error_code ignored;
    fs::remove_all(fresh, ignored);
    Refuse(target, ErrorText(error));
  };
  if (!existed) {
    if (RenameToFreeName(fresh, target) != 0) fail(errno);
    return;
  }
  // The old folder and the new one swap names in one step, so the name never holds a mix of both
  // nor lies free for anyone else to take; the old one then goes under the temporary name.
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) fail(errno);
    // No swapping on this file system: the old folder steps aside first.
    std::string aside = fresh + ".old";
    if (RenameToFreeName(target, aside) != 0) fail(errno);
    if (RenameToFreeName(fresh, target) != 0) {
      const int error = errno;
      ::rename(aside.c_str(), target.c_str());
      fail(error);
    }
    std::error_code ec;
    fs::remove_all(aside, ec);
    if (ec) Refuse(target, "The old folder stays as \"" + aside + "\": " + ec.message());
    return;
  }
  std::error_code ec;
  fs::remove_all(fresh, ec);
  if (ec) Refuse(target, "The old folder stays as \"" + fresh + "\": " + ec.message());
}

// Writes `source` to a new temporary file beside `target` and renames it over `target`: a link under
// that name is replaced itself, never followed.
void PutFileInPlace(const std::string& source, const std::string& target, bool existed) {
  const fs::path to(target);
  const std::string stem = ".~" + to.filename().string() + "." + std::to_string(::getpid());
  std::string temp;
  for (int attempt = 0; attempt < kTempAttempts; ++attempt) {
    temp = (to.parent_path() / (attempt == 0 ? stem : stem + "." + std::to_string(attempt))).string();
    struct stat info {};
    if (::lstat(temp.c_str(), &info) != 0) break;
  }
  CopyNewFile(source, temp);
  const int result = existed ? ::rename(temp.c_str(), target.c_str()) : RenameToFreeName(temp, target);
  if (result != 0) {
    const int error = errno;
    ::unlink(temp.c_str());
    Refuse(target, ErrorText(error));
  }
}

}  // namespace

void PlaceReplayer(const std::string& elements, const std::string& destFolder,
                   const std::function<void(const std::string&)>& checkTarget) {
  // Everything is judged before anything is written.
  ReplayerBundleFiles(elements);  // raises when the bundle is incomplete
  const std::string libraries = destFolder + "/" + kReplayerLibraryFolder;
  struct Entry {
    std::string name;
    bool existed = false;
  };
  std::vector<Entry> entries{{kReplayerLibraryFolder}, {kReplayerQtConf}, {kReplayerFile}};
  for (Entry& entry : entries) {
    const std::string path = destFolder + "/" + entry.name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      if (errno != ENOENT) Refuse(path, ErrorText(errno));
      continue;
    }
    entry.existed = true;
    RefuseForeign(path, info);
    if (entry.name == kReplayerLibraryFolder) {
      if (!S_ISDIR(info.st_mode))
        Refuse(path, "Something other than a folder has its name; it is left as it is.");
      CheckOwnTree(path, checkTarget);
    } else {
      checkTarget(path);
    }
  }

  PutFolderInPlace(FreshLibraryFolder(elements, destFolder), libraries, entries[0].existed);
  // The replayer last: a folder that holds it holds everything it needs.
  for (std::size_t i = 1; i < entries.size(); ++i)
    PutFileInPlace(elements + "/" + entries[i].name, destFolder + "/" + entries[i].name, entries[i].existed);
}

}  // namespace vl
