#include "replayer/QtPluginFolder.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QtGlobal>
#include <QtPlugin>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "pool/ProgramFile.h"

namespace fs = std::filesystem;

namespace vl {

namespace {

constexpr const char* kCarriedPlatform = "xcb";

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool Holds(const std::vector<std::string>& held, const std::string& name) {
  return std::any_of(held.begin(), held.end(), [&](const std::string& h) { return Lower(h) == Lower(name); });
}

// The folder of the QtCore library this process runs on.
std::string QtCoreFolder() {
  Dl_info info{};
  if (::dladdr(reinterpret_cast<const void*>(&qVersion), &info) == 0 || info.dli_fname == nullptr) return {};
  return fs::path(info.dli_fname).parent_path().string();
}

// Qt names every plugin file it loads by its canonical path, which for a folder reached through a
// descriptor is the folder's path name again, and another user may change what that name leads to
// between Qt's reading of it and its loading. So a replayer started through the loader with its
// folder's descriptor (vl::ProgramFile) loads the plugins of the Qt it carries itself, by their names
// through the descriptor, and offers them to Qt as if built in. Returns whether any was offered.
bool OfferPluginsBuiltIn(const std::string& folder) {
  bool offered = false;
  std::error_code error;
  const fs::directory_iterator end;
  for (fs::directory_iterator kind(folder, error); !error && kind != end; kind.increment(error)) {
    std::error_code inner;
    if (!kind->is_directory(inner)) continue;
    for (fs::directory_iterator file(kind->path(), inner); !inner && file != end; file.increment(inner)) {
      if (file->path().extension() != ".so") continue;
      void* plugin = ::dlopen(file->path().c_str(), RTLD_LAZY | RTLD_LOCAL);
      if (plugin == nullptr) continue;
      const auto instance = reinterpret_cast<QtPluginInstanceFunction>(::dlsym(plugin, "qt_plugin_instance"));
      const auto metaData =
          reinterpret_cast<QtPluginMetaDataFunction>(::dlsym(plugin, "qt_plugin_query_metadata_v2"));
      if (instance == nullptr || metaData == nullptr) {
        ::dlclose(plugin);
        continue;
      }
      qRegisterStaticPluginFunction(QStaticPlugin(instance, metaData));
      offered = true;
    }
  }
  return offered;
}

// The platform names the plugins offered as built in declare.
std::vector<std::string> HeldBuiltInPlatforms() {
  std::vector<std::string> names;
  for (const QStaticPlugin& plugin : QPluginLoader::staticPlugins()) {
    const QJsonObject meta = plugin.metaData();
    if (!meta.value("IID").toString().contains("QPlatformIntegrationFactoryInterface")) continue;
    for (const auto key : meta.value("MetaData").toObject().value("Keys").toArray())
      names.push_back(key.toString().toStdString());
  }
  return names;
}

}  // namespace

std::string FittingPluginFolder(const std::string& programFolder, const std::string& qtCoreFolder,
                                const std::string& installedPlugins) {
  // Named beside the program as the program folder names it: for a replayer started through its
  // folder's descriptor that name leads through the descriptor, where the folder's path would follow
  // the folder wherever another user moved it.
  // Compared as files, not as canonical names: a folder reached through a descriptor may have been
  // moved where its name leads nowhere this program may go.
  std::error_code error;
  if (fs::equivalent(programFolder + "/StartLibs", qtCoreFolder, error))
    return programFolder + "/StartLibs/plugins";
  return installedPlugins;
}

std::string PlatformToUse(const std::string& asked, const std::vector<std::string>& held) {
  if (asked.empty() && Holds(held, "wayland")) return {};
  for (std::size_t start = 0; start <= asked.size();) {
    std::size_t end = asked.find(';', start);
    if (end == std::string::npos) end = asked.size();
    const std::string entry = asked.substr(start, end - start);
    if (!entry.empty() && Holds(held, entry.substr(0, entry.find(':')))) return {};
    start = end + 1;
  }
  return Holds(held, kCarriedPlatform) ? kCarriedPlatform : std::string();
}

std::vector<std::string> HeldPlatforms(const std::string& pluginFolder) {
  std::vector<std::string> names;
  const QDir platforms(QString::fromStdString(pluginFolder + "/platforms"));
  for (const QString& file : platforms.entryList({"*.so"}, QDir::Files)) {
    const QJsonObject meta = QPluginLoader(platforms.filePath(file)).metaData().value("MetaData").toObject();
    for (const auto key : meta.value("Keys").toArray()) names.push_back(key.toString().toStdString());
  }
  return names;
}

std::string KeepQtPluginsToOwnFolder() {
  const fs::path program = fs::path(ProgramFile()).parent_path();
  // Named as "<folder>/.": Qt keeps a name set here that it also had among its own names before the
  // application object existed (its installed plugin folder) only when that name is still among its
  // names afterwards, which a Qt configuration with paths may change; a name of this spelling is
  // never among them, so it is always kept.
  const std::string fitting = FittingPluginFolder(
      program.string(), QtCoreFolder(), QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
  // Offered as built in, the plugins need no folder: Qt's search names none then.
  const bool builtIn = StartedThroughLoader() && fitting == program.string() + "/StartLibs/plugins" &&
                       OfferPluginsBuiltIn(fitting);
  const std::string folder = builtIn ? std::string() : fitting + "/.";
  // Qt appends the folder of the file the system started (where /proc/self/exe leads: the loader's,
  // when the program was started through it) to the search while it makes the application object,
  // unless the search already named it before, in which case it drops it with the other names it had
  // then. So that folder is named here as if by QT_PLUGIN_PATH (through an open descriptor: that
  // variable is a ":"-separated list, and a folder's name may hold a colon) while the search is set.
  std::error_code error;
  const fs::path started = fs::read_symlink("/proc/self/exe", error).parent_path();
  const int startedFd = ::open(started.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  const std::string alias = startedFd < 0 ? started.string() : "/proc/self/fd/" + std::to_string(startedFd);
  ::setenv("QT_PLUGIN_PATH", alias.c_str(), 1);
  ConfirmQtPluginFolder(folder);
  ::unsetenv("QT_PLUGIN_PATH");
  if (startedFd >= 0) ::close(startedFd);
  ::unsetenv("QT_QPA_PLATFORM_PLUGIN_PATH");

  const std::string platform = PlatformToUse(qEnvironmentVariable("QT_QPA_PLATFORM").toStdString(),
                                             builtIn ? HeldBuiltInPlatforms() : HeldPlatforms(folder));
  if (!platform.empty()) ::setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
  return folder;
}

void ConfirmQtPluginFolder(const std::string& folder) {
  QCoreApplication::setLibraryPaths(folder.empty() ? QStringList()
                                                   : QStringList{QString::fromStdString(folder)});
}

}  // namespace vl
