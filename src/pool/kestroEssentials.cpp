#include "pool/kestroEssentials.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "pool/Exceptions.h"
#include "pool/kestroStrings.h"

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The program folder without trailing "/": VELLUMARK_APPDIR when set, else the executable's folder.
std::string ProgramFolder() {
  std::string folder;
  if (const char* overridden = std::getenv("VELLUMARK_APPDIR"); overridden && *overridden) {
    folder = overridden;
  } else {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    folder = ec ? std::filesystem::current_path(ec).string() : exe.parent_path().string();
  }
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  return folder;
}

// One folder up: cut before the last separator, then drop one trailing separator.
std::string FolderUp(const std::string& folder) {
  const auto pos = folder.find_last_of("/\\");
  std::string up = pos == std::string::npos ? folder : folder.substr(0, pos);
  return StripTrailingBackslash(up);
}

bool IsAbsolute(const std::string& path) {
  if (!path.empty() && IsSeparator(path[0])) return true;  // "/x", "\x" and "\\share\x"
  return path.size() >= 2 && path[1] == ':' &&
         ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

[[noreturn]] void RefuseTempDir(const std::string& folder, const std::string& reason) {
  throw EFCreateError("Cannot use the temporary folder \"" + folder + "\": " + reason);
}

}  // namespace

std::string TksEssentials::GetAppDir(int Levels) const {
  std::string folder = ProgramFolder();
  for (int level = 0; level < Levels && !folder.empty(); ++level) {
    const auto pos = folder.rfind('/');
    folder = pos == std::string::npos ? std::string() : folder.substr(0, pos);
  }
  return folder;
}

std::string TksEssentials::GetAppPath(int Levels) const {
  return GetAppDir(Levels) + "/";
}

std::string TksEssentials::TempDir() const {
  std::string base;
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = tmp;
  while (!base.empty() && base.back() == '/') base.pop_back();
  if (base.empty()) base = "/tmp";
  const std::string folder = base + "/vellumark-" + std::to_string(getuid());

  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) RefuseTempDir(folder, std::strerror(errno));
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) RefuseTempDir(folder, std::strerror(errno));
  if (S_ISLNK(info.st_mode)) RefuseTempDir(folder, "it is a symbolic link");
  if (!S_ISDIR(info.st_mode)) RefuseTempDir(folder, "it is not a folder");
  if (info.st_uid != getuid()) RefuseTempDir(folder, "it belongs to another user");
  // Ours but opened up to others (for example by a careless umask or copy): close it again.
  if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0)
    RefuseTempDir(folder, std::strerror(errno));
  return folder + "/";
}

std::string TksEssentials::SystemDir() const {
  return "/usr/lib/";
}

std::string TksEssentials::ResolveRelativePath(const std::string& Base, const std::string& Rel) const {
  if (IsAbsolute(Rel)) return Rel;
  std::string folder = Base.size() > 1 ? StripTrailingBackslash(Base) : Base;
  std::size_t pos = 0;
  // Each leading "../" (or "..\") takes the base one folder up. Later ".." parts stay in the path for
  // the file system to resolve against the folders named before them.
  while (Rel.compare(pos, 2, "..") == 0 && pos + 2 < Rel.size() && IsSeparator(Rel[pos + 2])) {
    folder = FolderUp(folder);
    pos += 3;
  }
  std::string rest = Rel.substr(pos);
  for (char& c : rest)
    if (c == '\\') c = '/';
  if (folder == "/") folder.clear();
  return folder + "/" + rest;
}

TksEssentials& ksEssentials() {
  static TksEssentials essentials;
  return essentials;
}
