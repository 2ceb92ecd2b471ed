#include "editor/base/DataFolders_VL.h"

#include <unistd.h>

#include <cstdlib>

#include "pool/kestroEssentials.h"

namespace {
std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::string ChooseWritableRoot(const std::string& appDir, bool appDirWritable, const std::string& xdgDataHome,
                               const std::string& home) {
  if (appDirWritable) return appDir;
  if (!xdgDataHome.empty() && xdgDataHome.front() == '/') return xdgDataHome + "/Vellumark";
  if (!home.empty()) return home + "/.local/share/Vellumark";
  return "/tmp/Vellumark";
}

std::string WritableRoot() {
  const std::string appDir = ksEssentials().AppDir();
  const bool writable = !appDir.empty() && ::access(appDir.c_str(), W_OK | X_OK) == 0;
  return ChooseWritableRoot(appDir, writable, Env("XDG_DATA_HOME"), Env("HOME"));
}

std::string UserDataRoot() {
  return ChooseWritableRoot(std::string(), false, Env("XDG_DATA_HOME"), Env("HOME"));
}

std::string JobLogFileName() {
  return WritableRoot() + "/JobLog.txt";
}
