/*
 * Shell-style file helpers: launching programs or documents, reading file sizes, deleting or
 * trashing NUL-separated lists with optional wildcards, and copying files or whole trees. Each
 * single file is copied through CopyOneFile, which fills a hidden temporary beside the target and
 * renames it over the target, so a failed copy leaves the old target in place. CopyTree recreates
 * folders and links around it. Copy failures raise EFOpenError for the source side or
 * EFCreateError for the target side through CopyFailed, while ShellRun and ShellDeleteFiles report
 * through their return values. The copy wrappers build a target path and end in ShellCopy.
 */
#include "pool/kestroShellOps.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/SharedFolderLinks.h"
#include "pool/ShellLauncher.h"
#include "pool/Trash.h"
#include "pool/WriteRefusal.h"
#include "pool/kestroError.h"
#include "pool/kestroEssentials.h"

namespace fs = std::filesystem;

namespace {

constexpr size_t kCopyChunk = 1 << 20;

// Callers test only the name part, so wildcards in folder names are taken literally.
bool HasWildcard(const std::string& name) {
  return name.find_first_of("*?") != std::string::npos;
}

// Folder part (up to the last "/", "" when there is none) and name part of a path.
void SplitFolderName(const std::string& path, std::string& folder, std::string& name) {
  // "/a/b.txt" gives "/a" and "b.txt", "/x" gives "/" and "x", and "x" gives "" and "x".
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    folder.clear();
    name = path;
  } else {
    folder = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

// The entries of Folder whose names match Pattern, sorted by name. "*.*" matches every name, as it
// did on the system the stored patterns come from.
std::vector<fs::path> MatchWildcard(const std::string& folder, const std::string& pattern) {
  // With fnmatch flags 0, "*" also matches names that start with a dot. A listing error ends the
  // search with what was found so far.
  const std::string effective = pattern == "*.*" ? "*" : pattern;
  std::vector<fs::path> found;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (::fnmatch(effective.c_str(), name.c_str(), 0) == 0) found.push_back(it->path());
  }
  // Sorting by path makes the result repeatable; FileSizeOf takes the first match.
  std::sort(found.begin(), found.end());
  return found;
}

// weakly_canonical resolves links and "..", so "/home/u/../u" equals "/home/u". If either side
// fails, the two count as different.
bool SamePlace(const fs::path& a, const fs::path& b) {
  std::error_code ec1, ec2;
  const fs::path ca = fs::weakly_canonical(fs::absolute(a), ec1);
  const fs::path cb = fs::weakly_canonical(fs::absolute(b), ec2);
  return !ec1 && !ec2 && ca == cb;
}

// A wildcard may only act inside a named folder that is neither the root nor the home folder.
bool WildcardFolderAllowed(const std::string& folder) {
  // A pattern without a folder part would act on the current folder, so it is refused.
  if (folder.empty()) return false;
  if (SamePlace(folder, "/")) return false;
  const char* home = std::getenv("HOME");
  if (home && *home && SamePlace(folder, home)) return false;
  return true;
}

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

[[noreturn]] void CopyFailed(bool sourceSide, const fs::path& source, const fs::path& target,
                             const std::string& reason) {
  const std::string text = "Cannot copy " + Quoted(source.string()) + " to " + Quoted(target.string()) +
                           " (System message: " + reason + ")";
  if (sourceSide) throw EFOpenError(text);
  throw EFCreateError(text);
}

// A link another user planted in a shared folder under the target's name is not followed (the copy
// would land where that user chose): the copy is refused, naming the link.
void RefuseUnfollowedLink(const fs::path& source, const fs::path& target) {
  std::string refused;
  vl::FollowLinksAsSystem(target.string(), refused);
  if (!refused.empty()) CopyFailed(false, source, target, vl::RefusedLinkReason(refused));
}

// Partial writes are continued and EINTR is retried. On any other error, errno is left for the
// caller to read at once.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Copies one regular file through a temporary file in the target's folder that is renamed over
// the target at the end; the copy keeps the source's permission bits (a copied program stays
// runnable).
void CopyOneFile(const fs::path& source, const fs::path& target) {
  // A device or FIFO under the name stays what it is.
  if (const std::string reason = vl::NotReplaceableReason(target.string()); !reason.empty())
    CopyFailed(false, source, target, reason);
  // Non-blocking, so that a pipe or device in the source's place is refused instead of waited on.
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) CopyFailed(true, source, target, std::strerror(errno));
  struct stat st {};
  // fstat checks the file that was actually opened, not the name again.
  const bool statted = ::fstat(in, &st) == 0;
  if (!statted || !S_ISREG(st.st_mode)) {
    const std::string reason = !statted              ? std::strerror(errno)
                               : S_ISDIR(st.st_mode) ? "it is a folder"
                                                     : "it is not a regular file";
    ::close(in);
    CopyFailed(true, source, target, reason);
  }
  // For "/d/report.pdf" the name is "/d/.report.pdf.vlcopy-" plus six random characters, placed in
  // the same folder so that the final rename stays within one file system.
  std::string tmpName =
      (target.parent_path() / ("." + target.filename().string() + ".vlcopy-XXXXXX")).string();
  int out = ::mkostemp(tmpName.data(), O_CLOEXEC);
  if (out < 0) {
    // errno is saved because close may overwrite it.
    const int err = errno;
    ::close(in);
    CopyFailed(false, source, target, std::strerror(err));
  }
  std::vector<char> buffer(kCopyChunk);
  int err = 0;
  bool sourceSide = false;
  for (;;) {
    ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      err = errno;
      sourceSide = true;
      break;
    }
    // A read of 0 is end of file.
    if (n == 0) break;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
      err = errno;
      break;
    }
  }
  ::close(in);
  // The mask 07777 keeps the permission, setuid, setgid and sticky bits. fsync puts the data on
  // disk before the rename makes it visible under the target name.
  if (err == 0 && (::fchmod(out, st.st_mode & 07777) != 0 || ::fsync(out) != 0)) err = errno;
  // Only the first error is kept, so the earlier cause is the one reported.
  if (::close(out) != 0 && err == 0) err = errno;
  // rename replaces an existing target in one step; a folder in the target's place makes it fail.
  if (err == 0 && ::rename(tmpName.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(tmpName.c_str());
    CopyFailed(sourceSide, source, target, std::strerror(err));
  }
}

// Links are recreated as links, subfolders are copied recursively, and every other entry goes to
// CopyOneFile, which refuses devices and FIFOs. An error while listing stops the loop and is
// raised as a source-side failure after it.
void CopyTree(const fs::path& source, const fs::path& target) {
  std::error_code ec;
  fs::create_directories(target, ec);
  if (ec) CopyFailed(false, source, target, ec.message());
  for (fs::directory_iterator it(source, ec), end; it != end; it.increment(ec)) {
    if (ec) break;
    const fs::path to = target / it->path().filename();
    const auto status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_symlink(status)) {
      // copy_symlink fails on an existing name, so the old entry is removed first; the error code
      // of that removal is then overwritten.
      fs::remove(to, ec);
      fs::copy_symlink(it->path(), to, ec);
      if (ec) CopyFailed(false, it->path(), to, ec.message());
    } else if (fs::is_directory(status)) {
      CopyTree(it->path(), to);
    } else {
      CopyOneFile(it->path(), to);
    }
  }
  if (ec) CopyFailed(true, source, target, ec.message());
}

// Turns "\" into "/" and collapses runs of "/": "dir\sub//f.txt" becomes "dir/sub/f.txt".
std::string Slashed(const std::string& path) {
  std::string out;
  for (char c : path) {
    const char ch = c == '\\' ? '/' : c;
    if (ch == '/' && !out.empty() && out.back() == '/') continue;
    out += ch;
  }
  return out;
}

}  // namespace

// A name containing "://" or starting with "mailto:" goes straight to the launcher. Any other name
// must exist: a regular file this user may execute is started with the split parameters in the
// given folder, while anything else, such as a document or a folder, is opened. A missing file
// gives kShellRunFailed, and showCommand is ignored.
int ShellRun(const std::string& fileName, const std::string& parameters, const std::string& folder,
             int showCommand) {
  (void)showCommand;
  if (fileName.empty()) return kShellRunFailed;
  const bool address = fileName.find("://") != std::string::npos || fileName.rfind("mailto:", 0) == 0;
  if (!address) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) return kShellRunFailed;
    if (S_ISREG(st.st_mode) && ::access(fileName.c_str(), X_OK) == 0) {
      std::vector<std::string> args;
      for (const QString& a : QProcess::splitCommand(QString::fromStdString(parameters)))
        args.push_back(a.toStdString());
      return vl::Launcher().StartProgram(fileName, args, folder) ? kShellRunStarted : kShellRunFailed;
    }
  }
  return vl::Launcher().OpenDocument(fileName) ? kShellRunStarted : kShellRunFailed;
}

bool ShellOpenDocument(const std::string& fileName) {
  return ShellRun(fileName, "", "", 0) > 32;
}

void OpenWebAddress(const std::string& address) {
  if (ShellOpenDocument("http://" + address)) return;
  ksError().Inform("Unable to start your internet browser. \nThe address containing the information is " +
                       Quoted(address) + ".",
                   "");
}

// Relative names resolve against the current folder. A wildcard name gives the first match in
// sorted order, a folder gives 0, and a missing file or any error gives -1.
std::int64_t FileSizeOf(const std::string& fileName) {
  std::error_code ec;
  const std::string expanded = fs::absolute(fileName, ec).string();
  if (ec || fileName.empty()) return -1;
  std::string folder, name;
  SplitFolderName(expanded, folder, name);
  fs::path match = expanded;
  if (HasWildcard(name)) {
    const auto found = MatchWildcard(folder, name);
    if (found.empty()) return -1;
    match = found.front();
  }
  // status follows links, so a link reports its target's size.
  const auto status = fs::status(match, ec);
  if (ec || !fs::exists(status)) return -1;
  if (fs::is_directory(status)) return 0;
  const auto size = fs::file_size(match, ec);
  return ec ? -1 : static_cast<std::int64_t>(size);
}

// Every entry is gathered before anything is deleted: a missing plain entry, or a wildcard in the
// root, home or current folder, returns false with nothing touched. A wildcard that matches
// nothing adds no items, and an empty list returns true without asking. Deletion stops at the
// first failure, and items already removed stay removed.
bool ShellDeleteFiles(const std::string& files, bool allowUndo, bool confirm, bool showProgress) {
  (void)showProgress;
  std::vector<fs::path> items;
  size_t start = 0;
  // Using <= reads a last entry that has no closing NUL; empty entries, such as the one after a
  // closing double NUL, are skipped.
  while (start <= files.size()) {
    size_t end = files.find('\0', start);
    if (end == std::string::npos) end = files.size();
    const std::string entry = files.substr(start, end - start);
    start = end + 1;
    if (entry.empty()) continue;
    std::string folder, name;
    SplitFolderName(entry, folder, name);
    if (HasWildcard(name)) {
      if (!WildcardFolderAllowed(folder)) return false;
      const auto found = MatchWildcard(folder, name);
      items.insert(items.end(), found.begin(), found.end());
    } else {
      std::error_code ec;
      // symlink_status makes a dangling link count as existing; the link itself is what gets
      // deleted.
      if (!fs::exists(fs::symlink_status(entry, ec))) return false;
      items.emplace_back(entry);
    }
  }
  if (items.empty()) return true;

  if (confirm) {
    const std::string what = items.size() == 1 ? Quoted(items.front().filename().string())
                                               : "these " + std::to_string(items.size()) + " items";
    const std::string text = allowUndo ? "Are you sure you want to move " + what + " to the trash?"
                                       : "Are you sure you want to permanently delete " + what + "?";
    if (vl::ShowMessage(vl::MsgKind::Confirmation, text, vl::mbYes | vl::mbNo, vl::mbYes) !=
        vl::ModalResult::Yes)
      return false;
  }

  for (const auto& item : items) {
    if (allowUndo) {
      if (!vl::MoveToTrash(item)) return false;
    } else {
      std::error_code ec;
      // remove_all on a link removes the link, not its target.
      fs::remove_all(item, ec);
      if (ec) return false;
    }
  }
  return true;
}

bool MoveToRecycleBin(const std::string& files, bool confirm) {
  return ShellDeleteFiles(files, true, confirm, true);
}

// An existing folder as destination receives the copy under the source's name, and both the given
// and the derived target are checked for planted links. Missing parent folders are created. A
// folder source is refused when the target lies inside it: from "/a" to "/a/b" gives the relative
// path "b" and is refused, while "/c" gives "../c" and is allowed.
void ShellCopy(const std::string& source, const std::string& destination) {
  std::error_code ec;
  const fs::path from = source;
  fs::path to = destination;
  // status follows links, so a link to a file copies the file's content.
  const auto fromStatus = fs::status(from, ec);
  if (source.empty() || !fs::exists(fromStatus)) CopyFailed(true, from, to, std::strerror(ENOENT));
  if (destination.empty()) CopyFailed(false, from, to, std::strerror(ENOENT));
  RefuseUnfollowedLink(from, to);
  if (fs::is_directory(fs::status(to, ec))) {
    to /= from.filename();
    RefuseUnfollowedLink(from, to);
  }
  // equivalent compares the actual files, so copying a file onto itself or onto a hard link of it
  // does nothing.
  if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return;
  if (to.has_parent_path()) {
    fs::create_directories(to.parent_path(), ec);
    if (ec) CopyFailed(false, from, to, ec.message());
  }
  if (fs::is_directory(fromStatus)) {
    const auto canonicalFrom = fs::weakly_canonical(fs::absolute(from), ec);
    const auto canonicalTo = fs::weakly_canonical(fs::absolute(to), ec);
    const auto rel = canonicalTo.lexically_relative(canonicalFrom);
    if (!rel.empty() && *rel.begin() != "..")
      CopyFailed(false, from, to, "the target lies inside the source");
    CopyTree(from, to);
  } else {
    CopyOneFile(from, to);
  }
}

void CopyFileTo(const std::string& source, const std::string& destination) {
  ShellCopy(source, destination);
}

// The target is the folder plus the source's last name part. The error is shown and then
// re-raised, so the caller still sees the failure.
void CopyFileToFolder(const std::string& source, const std::string& folder) {
  const auto cut = source.find_last_of("/\\");
  const std::string name = cut == std::string::npos ? source : source.substr(cut + 1);
  const std::string path = folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
  try {
    CopyFileTo(source, path);
  } catch (...) {
    vl::ShowMessage(vl::MsgKind::Error, "Unable to copy file: " + source + " to: " + folder + ".", vl::mbOK);
    throw;
  }
}

// The question comes up only when the destination exists; answering No returns quietly without
// copying.
void CopyFileConfirm(const std::string& source, const std::string& destination, bool askOverwrite) {
  std::error_code ec;
  if (askOverwrite && fs::exists(destination, ec)) {
    if (vl::ShowMessage(vl::MsgKind::Confirmation, "The file " + destination + " exist. Overwrite it?",
                        vl::mbYes | vl::mbNo) != vl::ModalResult::Yes)
      return;
  }
  CopyFileTo(source, destination);
}

// Each side becomes folder + "/" + name with separators normalized, and a result that is still
// relative is placed under the program folder: "data" and "cfg\a.ini" give AppPath +
// "data/cfg/a.ini".
void CopyRelativeFile(const std::string& name, const std::string& destinationFolder,
                      const std::string& sourceFolder, bool askOverwrite) {
  auto place = [&](const std::string& folder) {
    std::string path = Slashed(folder + "/" + name);
    if (path.empty() || path.front() != '/') path = Slashed(ksEssentials().AppPath() + path);
    return path;
  };
  CopyFileConfirm(place(sourceFolder), place(destinationFolder), askOverwrite);
}

// True only when the last "/" is the first character: "/" and "/usr" give true, while "/usr/lib",
// "/usr/" and "usr" give false.
bool IsDriveRoot(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == 0;
}
