#include "pool/kestroEssentials.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "pool/Exceptions.h"
#include "pool/ProgramFile.h"
#include "pool/kestroStrings.h"

namespace {

bool IsSeparator(char c) {
  return c == '/' || c == '\\';
}

// The program folder without trailing "/": VELLUMARK_APPDIR when set, else the program file's folder
// (vl::ProgramFile: for a replayer started through its loader by the single file, the name through
// its folder's descriptor).
std::string ProgramFolder() {
  std::string folder;
  if (const char* overridden = std::getenv("VELLUMARK_APPDIR"); overridden && *overridden) {
    folder = overridden;
  } else if (const std::string program = vl::ProgramFile(); !program.empty()) {
    folder = std::filesystem::path(program).parent_path().string();
  } else {
    std::error_code ec;
    folder = std::filesystem::current_path(ec).string();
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

// Why `folder` cannot be our private folder, or "" when it is one. A missing folder is made
// (mode 0700); a folder of ours that others may enter is closed.
std::string WhyNotPrivate(const std::string& folder) {
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  struct stat info {};
  if (lstat(folder.c_str(), &info) != 0) return std::strerror(errno);
  if (S_ISLNK(info.st_mode)) return "it is a symbolic link";
  if (!S_ISDIR(info.st_mode)) return "it is not a folder";
  if (info.st_uid != getuid()) return "it belongs to another user";
  // Ours but opened up to others (for example by a careless umask or copy): close it again.
  if ((info.st_mode & 077) != 0 && chmod(folder.c_str(), 0700) != 0) return std::strerror(errno);
  return {};
}

// $XDG_RUNTIME_DIR when it is set and private to this user, else "".
std::string PrivateRuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || runtime[0] != '/') return {};
  struct stat info {};
  if (lstat(runtime, &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
      (info.st_mode & 0777) != 0700)
    return {};
  std::string folder = runtime;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder == "/" ? std::string() : folder;
}

// $TMPDIR (or /tmp) without trailing "/".
std::string TempBase() {
  std::string base;
  if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp) base = tmp;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base.empty() ? "/tmp" : base;
}

// The folders made in place of a taken fixed name, one per temporary base folder, removed with
// their content when the program ends (static destruction: a normal return from main or exit).
class TFallbackFolders {
 public:
  TFallbackFolders() = default;
  TFallbackFolders(const TFallbackFolders&) = delete;
  TFallbackFolders& operator=(const TFallbackFolders&) = delete;
  ~TFallbackFolders() {
    for (const auto& [base, folder] : folders_) {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    }
  }

  // The private folder made for `base` in this run, made now when there is none (or it went away).
  std::string For(const std::string& base, const std::string& fixedName, const std::string& whyNotFixed) {
    const std::lock_guard<std::mutex> lock(mutex_);
    auto found = folders_.find(base);
    if (found != folders_.end() && WhyNotPrivate(found->second).empty()) return found->second;
    std::string pattern = fixedName + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
      throw EFCreateError("Cannot use the temporary folder \"" + fixedName + "\": " + whyNotFixed +
                          "; no private folder could be made beside it: " + std::strerror(errno));
    if (found != folders_.end()) {
      std::error_code ignored;
      std::filesystem::remove_all(found->second, ignored);
    }
    folders_[base] = pattern;
    return pattern;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> folders_;
};

TFallbackFolders& FallbackFolders() {
  static TFallbackFolders folders;
  return folders;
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
  if (const std::string runtime = PrivateRuntimeFolder(); !runtime.empty()) {
    const std::string folder = runtime + "/vellumark";
    if (WhyNotPrivate(folder).empty()) return folder + "/";
  }
  const std::string base = TempBase();
  const std::string folder = base + "/vellumark-" + std::to_string(getuid());
  const std::string whyNot = WhyNotPrivate(folder);
  if (whyNot.empty()) return folder + "/";
  // Someone else holds the name (or it cannot be made): a folder of our own beside it serves this
  // run, so that nobody can keep us from working by taking a name first.
  return FallbackFolders().For(base, folder, whyNot) + "/";
}

void TksEssentials::RemoveEmptyTempDirs() const {
  std::vector<std::string> folders = {TempBase() + "/vellumark-" + std::to_string(getuid())};
  if (const std::string runtime = PrivateRuntimeFolder(); !runtime.empty())
    folders.push_back(runtime + "/vellumark");
  for (const std::string& folder : folders) {
    struct stat info {};
    // Only a real folder of ours: rmdir refuses one that is not empty, so another run's files stay.
    if (lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid())
      ::rmdir(folder.c_str());
  }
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
