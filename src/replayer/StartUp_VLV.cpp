#include "replayer/StartUp_VLV.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "pool/RootOwner.h"
#include "pool/SystemPath.h"
#include "pool/kestroStrings.h"

namespace vl {

namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

// Whether `path` belongs to the user or to root, and so does the link it is when it is one: the folder
// above the program's is often shared, and anyone who may write there could put a show in it.
bool OwnedByUserOrRoot(const std::string& path) {
  const auto ours = [](uid_t owner) { return owner == ::geteuid() || IsRootOwner(owner); };
  struct stat name {};
  struct stat target {};
  return ::lstat(path.c_str(), &name) == 0 && ::stat(path.c_str(), &target) == 0 && ours(name.st_uid) &&
         ours(target.st_uid);
}

std::string ParentFolder(const std::string& folder) {
  const auto cut = folder.find_last_of('/');
  return cut == std::string::npos ? std::string() : folder.substr(0, cut);
}

std::string& ProjectFileStore() {
  static std::string path;
  return path;
}

}  // namespace

TReplayerStart ChooseReplayerStart(const std::vector<std::string>& args, const std::string& programDir,
                                   const std::string& currentDir) {
  TReplayerStart start;
  start.ShowSplash = !(args.size() >= 2 && args[1] == kNoSplashParameter);
  if (!args.empty()) {
    // Made absolute now, so that media paths stored relative to the project resolve against its
    // folder whatever the current folder becomes later.
    // A ".." after a linked folder is taken where the link leads, as the system takes it.
    std::filesystem::path given(args[0]);
    if (given.is_relative()) given = std::filesystem::path(currentDir) / given;
    start.ProjectFile = CollapseBackslashes(vl::SystemAbsolutePath(given).string());
    if (!IsFile(start.ProjectFile)) {
      start.Error = "The project file does not exist.";
      start.ProjectFile.clear();
    }
    return start;
  }
  const std::string testFolder = CollapseBackslashes(ParentFolder(programDir) + "/ReplayerTestData");
  const std::string testData = testFolder + "/" + kShowFileName;
  const std::string beside = CollapseBackslashes(programDir + "/" + kShowFileName);
  if (IsFile(testData) && OwnedByUserOrRoot(testFolder) && OwnedByUserOrRoot(testData))
    start.ProjectFile = testData;
  else if (IsFile(beside))
    start.ProjectFile = beside;
  else
    start.Error =
        "A Vellumark project file must be specified as parameter for the Vellumark Replayer program "
        "(Start.exe) "
        "or alternatively the program must be able to find a \"AUTOSHOW.VLP\" file in it's location.";
  return start;
}

bool DisplayIsUsable(int bitsPerPixel) {
  return bitsPerPixel >= kMinDisplayBitsPerPixel;
}

std::string TooFewColorsMessage() {
  return "From Vellumark Replayer\r\n\r\nYou do not have enough colors in your current graphic display "
         "setting.\r\n"
         "There must be a minimum of " +
         std::to_string(1L << kMinDisplayBitsPerPixel) + " colors (" +
         std::to_string(kMinDisplayBitsPerPixel) +
         " bits per pixel).\r\nYou can change the display mode through: \r\n\r\n"
         "[Start] \xC2\xBB Settings + Control Panel + Display + Settings + Colors,\r\n and try again.\r\n";
}

const std::string& ReplayerProjectFile() {
  return ProjectFileStore();
}

void SetReplayerProjectFile(std::string path) {
  ProjectFileStore() = std::move(path);
}

}  // namespace vl
