/*
 * Moves an item into a trash folder on its own file system so that a plain rename can carry it
 * there. MoveToTrash picks the home trash when its files folder shares the item's device, and
 * otherwise a trash at the top of the item's mount. It then claims a free name by creating the
 * info file exclusively, writes and syncs that file, and only then renames the item. Every failure
 * after the claim removes the info file again.
 */
#include "pool/Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace fs = std::filesystem;

namespace vl {
namespace {

// How many alternative names an item may take before trashing it gives up.
constexpr int kMaxNameTries = 10000;

// root holds the files and info folders. topDir is what stored paths are made relative to.
struct TrashDir {
  fs::path root;
  fs::path topDir;  // empty for the home trash (absolute paths are stored there)
};

void SetError(std::string* error, const std::string& text) {
  if (error) *error = text;
}

std::string Reason(int err) {
  return std::strerror(err);
}

// Creates Dir with mode 0700 when missing; true when it then is a real folder of ours.
bool EnsurePrivateDir(const fs::path& dir, std::string* error) {
  // EEXIST is accepted here because an existing entry is judged by the lstat that follows.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    SetError(error, "cannot create " + dir.string() + ": " + Reason(errno));
    return false;
  }
  struct stat st {};
  // lstat makes a symbolic link at this name fail the folder test, and a folder owned by another
  // user is refused as well.
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) {
    SetError(error, dir.string() + " is not a trash folder of this user");
    return false;
  }
  return true;
}

bool EnsureTrashLayout(const fs::path& root, std::string* error) {
  return EnsurePrivateDir(root, error) && EnsurePrivateDir(root / "files", error) &&
         EnsurePrivateDir(root / "info", error);
}

fs::path DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as is an empty one.
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "") / ".local" / "share";
}

bool DeviceOf(const fs::path& path, dev_t* dev) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  *dev = st.st_dev;
  return true;
}

// The top folder of the mount that holds Dir: the highest ancestor on the same device.
fs::path MountTopOf(const fs::path& dir, dev_t dev) {
  fs::path top = dir;
  // Climbs while the parent is on the same device. With /media on the root device and a stick
  // mounted at /media/usb, "/media/usb/a/b" yields "/media/usb".
  while (top.has_relative_path()) {
    fs::path up = top.parent_path();
    dev_t upDev{};
    if (!DeviceOf(up, &upDev) || upDev != dev) break;
    top = up;
  }
  return top;
}

bool TopDirTrash(const fs::path& topDir, TrashDir* out, std::string* error) {
  const std::string uid = std::to_string(::getuid());
  const fs::path shared = topDir / ".Trash";
  struct stat st {};
  // The shared .Trash must be a real, sticky folder. Any failure to set up the per-user folder in
  // it is ignored, and .Trash-uid is tried instead.
  if (::lstat(shared.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX)) {
    std::string ignored;
    if (EnsureTrashLayout(shared / uid, &ignored)) {
      *out = {shared / uid, topDir};
      return true;
    }
  }
  const fs::path own = topDir / (".Trash-" + uid);
  if (!EnsureTrashLayout(own, error)) return false;
  *out = {own, topDir};
  return true;
}

std::string PercentEncode(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Letters, digits, "-_.~" and "/" stay as they are; every other byte is escaped, so a space
  // becomes %20.
  for (unsigned char c : path) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.' || c == '~' || c == '/';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

std::string NowIso() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buf[32];
  // Local time to the second, with no zone.
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &local);
  return buf;
}

bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    // Loops over short writes and retries writes interrupted by a signal.
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

fs::path HomeTrashDir() {
  return DataHome() / "Trash";
}

bool MoveToTrash(const fs::path& path, std::string* error) {
  std::error_code ec;
  const fs::path item = fs::absolute(path, ec).lexically_normal();
  // A path whose normal form ends in a separator, such as "/" or "dir/", has no filename and is
  // refused.
  if (ec || !item.has_filename()) {
    SetError(error, "cannot trash " + path.string());
    return false;
  }
  struct stat st {};
  if (::lstat(item.c_str(), &st) != 0) {
    SetError(error, item.string() + ": " + Reason(errno));
    return false;
  }
  dev_t itemDev{};
  // The device is taken from the parent folder, because that folder's file system is where the
  // rename must stay.
  if (!DeviceOf(item.parent_path(), &itemDev)) {
    SetError(error, item.parent_path().string() + ": " + Reason(errno));
    return false;
  }

  TrashDir trash;
  const fs::path home = HomeTrashDir();
  dev_t homeDev{};
  std::string homeError;
  fs::create_directories(DataHome(), ec);  // a failure shows in EnsureTrashLayout
  // The home trash counts only when its files folder is on the item's device, since rename cannot
  // cross file systems.
  if (EnsureTrashLayout(home, &homeError) && DeviceOf(home / "files", &homeDev) && homeDev == itemDev) {
    trash = {home, {}};
  } else if (!TopDirTrash(MountTopOf(item.parent_path(), itemDev), &trash, error)) {
    return false;
  }

  const std::string original =
      trash.topDir.empty() ? item.string() : item.lexically_relative(trash.topDir).string();
  const std::string info =
      "[Trash Info]\nPath=" + PercentEncode(original) + "\nDeletionDate=" + NowIso() + "\n";
  const std::string base = item.filename().string();
  for (int n = 1; n <= kMaxNameTries; ++n) {
    // Names run "x", "x.2", "x.3" and so on up to kMaxNameTries.
    const std::string name = n == 1 ? base : base + "." + std::to_string(n);
    const fs::path infoFile = trash.root / "info" / (name + ".trashinfo");
    const fs::path target = trash.root / "files" / name;
    // O_EXCL makes creating the info file the claim on this name. A name already claimed by
    // another trashing fails with EEXIST and moves on.
    int fd = ::open(infoFile.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      SetError(error, infoFile.string() + ": " + Reason(errno));
      return false;
    }
    struct stat existing {};
    if (::lstat(target.c_str(), &existing) == 0) {  // a leftover without info: keep it, take another name
      ::close(fd);
      ::unlink(infoFile.c_str());
      continue;
    }
    // The fsync puts the info on disk before the item moves, so a trashed item is not left without
    // its info file.
    const bool written = WriteAll(fd, info) && ::fsync(fd) == 0;
    // errno is saved before close can change it.
    const int writeErr = errno;
    ::close(fd);
    if (!written) {
      ::unlink(infoFile.c_str());
      SetError(error, infoFile.string() + ": " + Reason(writeErr));
      return false;
    }
    if (::rename(item.c_str(), target.c_str()) != 0) {
      const int err = errno;
      ::unlink(infoFile.c_str());
      SetError(error, item.string() + ": " + Reason(err));
      return false;
    }
    return true;
  }
  SetError(error, "no free name in the trash for " + base);
  return false;
}

}  // namespace vl
