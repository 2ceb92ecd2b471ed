/*
 * Reads the authoring program's installation settings from Config.dat in the program folder
 * through the inherited TConfig readers. The constructor runs Load, which keeps three values in
 * fields, while each Get method reads its key again on every call. PrjConfig builds one instance
 * on first call, and FreePrjConfig drops it so that the next call reads the file afresh.
 */
#include "editor/base/Config_VL.h"

#include <memory>

#include "editor/base/DataFolders_VL.h"
#include "pool/kestroEssentials.h"

namespace {

std::unique_ptr<TPrjConfig>& Instance() {
  static std::unique_ptr<TPrjConfig> instance;
  return instance;
}

// Keeps one '/' of each run: "a//b///c" gives "a/b/c", and a leading "//" becomes "/".
std::string CollapseSlashes(const std::string& path) {
  std::string out;
  for (char c : path)
    if (!(c == '/' && !out.empty() && out.back() == '/')) out += c;
  return out;
}

}  // namespace

TPrjConfig::TPrjConfig() {
  Load();
}

std::string TPrjConfig::GetFileName() const {
  return ksEssentials().AppPath() + "Config.dat";
}

void TPrjConfig::Load() {
  // Only the low byte is kept, so 300 gives 44 and -1 gives 255.
  LogLevel = static_cast<std::uint8_t>(ReadInteger("Settings", "LogLevel", 0) & 0xFF);
  HelpFilename = ReadString("Files", "HelpFilename", ksEssentials().AppPath() + "Help/index.html");
  SaveAllProps = ReadBool("Div", "SaveAllProps", false);
}

std::string TPrjConfig::GetDocDir() const {
  return ReadString("Dirs", "Doc", "Doc");
}

std::string TPrjConfig::GetRuntimeDataDir() const {
  return ReadString("Dirs", "RuntimeData", "");
}

std::string TPrjConfig::GetThumbnailsDir() const {
  return ReadString("Relative to runtimedata dirs", "Thumbnails", "Thumbnails");
}

std::string TPrjConfig::GetMenuThumbsLayoutTemplatesDir() const {
  return ksEssentials().ResolveRelativePath(
      ksEssentials().AppDir(), ReadString("Dirs", "MenuThumbsLayoutTemplates", "MenuThumbsLayoutTemplates"));
}

bool TPrjConfig::GetShowSplash() const {
  return ReadBool("Div", "ShowSplash", true);
}

std::string TPrjConfig::ThumbnailFolder() const {
  // The "/" joining the two parts can double a slash the resolved folder already ends with;
  // CollapseSlashes removes it.
  return CollapseSlashes(ksEssentials().ResolveRelativePath(CacheRoot(), GetRuntimeDataDir()) + "/" +
                         GetThumbnailsDir());
}

TPrjConfig& PrjConfig() {
  // Lazy creation: the constructor loads the file here, on first use.
  if (!Instance()) Instance() = std::make_unique<TPrjConfig>();
  return *Instance();
}

void FreePrjConfig() {
  Instance().reset();
}
