/*
 * Describes and prepares the replayer bundle that a show carries. ReplayerNeeds words the player
 * requirements for the user. FilesBelow walks a folder through CollectFiles and sorts the names it
 * finds. ReplayerBundleFiles checks that the library folder exists before listing it under its own
 * folder prefix. MakeFoldersFor creates each folder of a relative name in turn, so a copier can
 * call it before writing each listed file.
 */
#include "publish/ReplayerBundle.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "pool/Exceptions.h"

namespace fs = std::filesystem;

namespace vl {

namespace {

// Appends names depth first, carrying the relative prefix down. Any error in opening, stepping or
// reading an entry's status ends the loop and raises for the folder then being listed, so a
// failure deep down names that subfolder.
void CollectFiles(const fs::path& folder, const std::string& prefix, std::vector<std::string>& names) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // symlink_status reports a link as a link, which is neither file nor folder here, so links are
    // skipped and never followed.
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    const std::string name = prefix + it->path().filename().string();
    if (fs::is_regular_file(status))
      names.push_back(name);
    else if (fs::is_directory(status))
      CollectFiles(it->path(), name + "/", names);
  }
  if (ec) throw EFOpenError("Cannot open folder \"" + folder.string() + "\". " + ec.message());
}

}  // namespace

std::string ReplayerNeeds() {
  // The version comes from the C library headers the build used, e.g. headers of 2.35 give "2.35
  // or newer".
  return "To play it, another computer needs a 64-bit (x86-64) Linux desktop with X11 or XWayland and the "
         "GNU C library " +
         std::to_string(__GLIBC__) + "." + std::to_string(__GLIBC_MINOR__) +
         " or newer; Vellumark need not be installed there.";
}

std::vector<std::string> FilesBelow(const std::string& folder, const std::string& prefix) {
  std::vector<std::string> names;
  CollectFiles(folder, prefix, names);
  // Sorting makes the order independent of the order the file system lists entries in.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> ReplayerBundleFiles(const std::string& elements) {
  const std::string libraries = elements + "/" + kReplayerLibraryFolder;
  struct stat info {};
  // lstat, so a link named like the library folder counts as missing instead of being followed.
  if (::lstat(libraries.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    throw EFOpenError("Cannot open folder \"" + libraries +
                      "\". The replayer's libraries are missing; a show needs them to play on a "
                      "computer without Vellumark.");
  // These two names are listed without checking that they exist.
  std::vector<std::string> names{kReplayerFile, kReplayerQtConf};
  for (std::string& name : FilesBelow(libraries, std::string(kReplayerLibraryFolder) + "/"))
    names.push_back(std::move(name));
  return names;
}

void MakeFoldersFor(const std::string& destFolder, const std::string& name) {
  std::string folder = destFolder;
  // Each step takes the text up to the next slash as one folder; the part after the last slash is
  // the file and is not made. E.g. "StartLibs/plugins/a.so" below "/d" makes "/d/StartLibs", then
  // "/d/StartLibs/plugins".
  for (std::size_t start = 0, slash; (slash = name.find('/', start)) != std::string::npos;
       start = slash + 1) {
    folder += "/" + name.substr(start, slash - start);
    if (::mkdir(folder.c_str(), 0755) == 0) continue;
    const int error = errno;
    struct stat info {};
    // An existing entry passes only when lstat sees a real folder; a link to a folder is reported
    // as something other than a folder.
    if (error == EEXIST && ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
    throw EFCreateError(
        "Cannot create folder \"" + folder + "\". " +
        (error == EEXIST ? std::string("Something other than a folder has its name") : std::strerror(error)));
  }
}

}  // namespace vl
