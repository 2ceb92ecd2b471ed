/*
 * Chooses a place to unpack a show and makes a private folder there. CandidatePlaces builds the
 * list of bases from the environment. OpenPlace resolves one base with realpath, then walks that
 * real path again from "/" with O_PATH descriptors, checks every folder with IsClosedToOthers, and
 * turns down noexec mounts. MakePrivateFolder then makes a folder with a random name in the
 * descriptor OpenPlace returned. Each failure sets `why` to the printable path and, for failed
 * system calls, the strerror text.
 */
#include "PrivatePlace.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pool/RootOwner.h"
#include "publish/SingleFileFormat.h"

namespace vl::extractor {
namespace {

using singlefile::PrintableText;

// An unset, empty or relative value gives "", so the caller falls back to another place or skips
// this one.
std::string Absolute(const char* variable) {
  const char* value = std::getenv(variable);
  return value && value[0] == '/' ? value : "";
}

// Reads errno, so it has to be called right after the call that failed, before anything else can
// change it.
std::string SystemReason(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Whether the folder `path`, open as `fd`, lets nobody but the user and root rename what lies in it;
// `onTheWay` when it lies above the place itself.
bool IsClosedToOthers(int fd, const std::string& path, bool onTheWay, std::string& why) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    why = SystemReason("cannot look at " + PrintableText(path));
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    why = PrintableText(path) + " is not a folder";
    return false;
  }
  // Only a folder above the place may pass on MayLieOnTheWay; the place itself must belong to the
  // user or to root.
  const bool usersOrRoots = info.st_uid == ::geteuid() || IsRootOwner(info.st_uid);
  if (!usersOrRoots && !(onTheWay && MayLieOnTheWay(info.st_uid, info.st_mode))) {
    why = PrintableText(path) + " belongs to another user (" + std::to_string(info.st_uid) +
          (IsUnmappedOwner(info.st_uid) ? ", an owner this sandbox does not show, root perhaps" : "") + ")";
    return false;
  }
  // A folder others may write passes only with the sticky bit: mode 1777, as /tmp usually has,
  // passes, while 0777 fails.
  if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (info.st_mode & S_ISVTX) == 0) {
    why = "others can write in " + PrintableText(path) + " and it lacks the sticky bit";
    return false;
  }
  return true;
}

}  // namespace

std::vector<Place> CandidatePlaces() {
  std::vector<Place> places;
  const std::string tmp = Absolute("TMPDIR");
  // /tmp or TMPDIR always comes first, so the list is never empty.
  places.push_back(tmp.empty() ? Place{"/tmp", "/tmp"} : Place{tmp, "TMPDIR"});
  if (const std::string runtime = Absolute("XDG_RUNTIME_DIR"); !runtime.empty())
    places.push_back({runtime, "XDG_RUNTIME_DIR"});
  if (const std::string cache = Absolute("XDG_CACHE_HOME"); !cache.empty())
    places.push_back({cache, "XDG_CACHE_HOME", true});
  else if (const std::string home = Absolute("HOME"); !home.empty())
    places.push_back({home + "/.cache", "the cache folder", true});
  return places;
}

UniqueFd OpenPlace(const Place& place, std::string& realPath, std::string& why) {
  // EEXIST is accepted because an existing folder goes through the same checks below.
  if (place.MakeIfMissing && ::mkdir(place.Base.c_str(), 0700) != 0 && errno != EEXIST) {
    why = SystemReason("cannot make " + PrintableText(place.Base));
    return {};
  }
  char resolved[PATH_MAX];
  if (!::realpath(place.Base.c_str(), resolved)) {
    why = SystemReason("cannot open " + PrintableText(place.Base));
    return {};
  }
  realPath = resolved;
  // Walked from the root, one folder at a time and never through a link, so that what is checked is
  // what the descriptor holds.
  UniqueFd folder(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
  // "/" is checked as a folder on the way unless the place is "/" itself.
  if (!folder.IsOpen() || !IsClosedToOthers(folder.Get(), "/", realPath != "/", why)) {
    if (why.empty()) why = SystemReason("cannot open /");
    return {};
  }
  // For "/home/u/.cache" the loop opens "home" and "u" as folders on the way, then ".cache" with
  // slash equal to the size, so it is checked as the place itself. With O_NOFOLLOW, a link put
  // there after realpath makes the open fail.
  for (std::size_t start = 1; start < realPath.size();) {
    std::size_t slash = realPath.find('/', start);
    if (slash == std::string::npos) slash = realPath.size();
    const std::string part = realPath.substr(start, slash - start);
    const std::string path = realPath.substr(0, slash);
    UniqueFd next(::openat(folder.Get(), part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!next.IsOpen()) {
      why = SystemReason("cannot open " + PrintableText(path));
      return {};
    }
    if (!IsClosedToOthers(next.Get(), path, slash < realPath.size(), why)) return {};
    folder = std::move(next);
    start = slash + 1;
  }
  struct statvfs mount {};
  if (::fstatvfs(folder.Get(), &mount) != 0) {
    why = SystemReason("cannot look at " + PrintableText(realPath));
    return {};
  }
  // The mount is looked up from the final descriptor, which is the folder that was checked.
  if ((mount.f_flag & ST_NOEXEC) != 0) {
    why = "programs cannot run in " + PrintableText(realPath) + " (it is mounted noexec)";
    return {};
  }
  return folder;
}

bool MakePrivateFolder(int base, const std::string& basePath, PrivateFolder& folder, std::string& why) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string prefix = basePath;
  while (prefix.size() > 1 && prefix.back() == '/') prefix.pop_back();
  if (prefix != "/") prefix += '/';
  // Only a name that is already taken (EEXIST) is retried; after 100 of those in a row it gives
  // up.
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      why = SystemReason("cannot choose a folder name");
      return false;
    }
    std::string name = "vellumark-show-";
    // byte % 62 maps 256 values onto 62 letters, so each of the first eight letters comes up once
    // more often than the others.
    for (unsigned char byte : random) name += kLetters[byte % (sizeof kLetters - 1)];
    if (::mkdirat(base, name.c_str(), 0700) != 0) {
      if (errno == EEXIST) continue;
      why = SystemReason("cannot make a folder in " + PrintableText(basePath));
      return false;
    }
    UniqueFd fd(::openat(base, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    // The umask may have taken the owner's own rights; nobody else gets any.
    if (!fd.IsOpen() || ::fchmod(fd.Get(), 0700) != 0 || ::fstat(fd.Get(), &info) != 0 ||
        info.st_uid != ::geteuid()) {
      why = SystemReason("cannot open the new folder in " + PrintableText(basePath));
      ::unlinkat(base, name.c_str(), AT_REMOVEDIR);
      return false;
    }
    // `folder` is only filled in on success.
    folder.Path = prefix + name;
    folder.Fd = std::move(fd);
    return true;
  }
  why = "cannot make a folder in " + PrintableText(basePath) + ": every name tried was taken";
  return false;
}

}  // namespace vl::extractor
