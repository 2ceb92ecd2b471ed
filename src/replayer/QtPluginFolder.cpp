#include "replayer/QtPluginFolder.h"

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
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

// The kinds of plugin a show carries (apps/start/CMakeLists.txt): all that Qt loads for a show, the
// X11 platform, its compose-key input, the picture readers and the printer support. Whatever else
// lies in the plugin folder (a platform theme, a style) Qt would not load for the show, and the code
// a plugin runs as it is loaded is no part of the show either.
constexpr const char* kCarriedKinds[] = {"platforms", "platforminputcontexts", "imageformats",
                                         "printsupport"};

// Opens `name` in the folder `folderFd` as it lies there: a link is not followed (it may lead out of
// the show), and a FIFO or a device does not hold the opening up.
int OpenInside(int folderFd, const char* name, int flags) {
  return ::openat(folderFd, name, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

// Registers, as built in, the plugin the open file `fd` holds; whether it was one.
bool OfferPlugin(int fd) {
  // Loaded by the descriptor's name, which leads to the very file opened. The descriptor stays open
  // for the life of the program: the loader knows a library by the name it was given, and a later
  // file under the same number would be taken for this one.
  void* plugin = ::dlopen(("/proc/self/fd/" + std::to_string(fd)).c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (plugin == nullptr) return false;
  const auto instance = reinterpret_cast<QtPluginInstanceFunction>(::dlsym(plugin, "qt_plugin_instance"));
  const auto metaData =
      reinterpret_cast<QtPluginMetaDataFunction>(::dlsym(plugin, "qt_plugin_query_metadata_v2"));
  if (instance == nullptr || metaData == nullptr) {
    ::dlclose(plugin);
    return false;
  }
  qRegisterStaticPluginFunction(QStaticPlugin(instance, metaData));
  return true;
}

// Offers the plugins of one kind folder (`kindFd`, closed here); whether any was offered.
bool OfferKind(int kindFd) {
  const int listFd = ::dup(kindFd);
  DIR* list = listFd < 0 ? nullptr : ::fdopendir(listFd);
  if (list == nullptr) {
    if (listFd >= 0) ::close(listFd);
    ::close(kindFd);
    return false;
  }
  bool offered = false;
  // A folder that cannot be read to its end is taken as far as it was read.
  while (const dirent* entry = ::readdir(list)) {
    const std::string name = entry->d_name;
    if (name.size() <= 3 || name.compare(name.size() - 3, 3, ".so") != 0) continue;
    const int fd = OpenInside(kindFd, name.c_str(), O_RDONLY);
    if (fd < 0) continue;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !OfferPlugin(fd)) {
      ::close(fd);
      continue;
    }
    offered = true;
  }
  ::closedir(list);
  ::close(kindFd);
  return offered;
}

// Qt names every plugin file it loads by its canonical path, which for a folder reached through a
// descriptor is the folder's path name again, and another user may change what that name leads to
// between Qt's reading of it and its loading. So a replayer started through the loader (the single
// file starts it so, with its folder's descriptor: vl::ProgramFile) loads the plugins the show carries
// itself, from the files inside the show's own StartLibs/plugins opened one folder at a time, and
// offers them to Qt as if built in. Returns whether any was offered.
bool OfferPluginsBuiltIn(const std::string& programFolder) {
  const int program = ::open(programFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (program < 0) return false;
  const int libs = OpenInside(program, "StartLibs", O_RDONLY | O_DIRECTORY);
  ::close(program);
  if (libs < 0) return false;
  const int plugins = OpenInside(libs, "plugins", O_RDONLY | O_DIRECTORY);
  ::close(libs);
  if (plugins < 0) return false;
  bool offered = false;
  for (const char* kind : kCarriedKinds) {
    const int kindFd = OpenInside(plugins, kind, O_RDONLY | O_DIRECTORY);
    if (kindFd >= 0 && OfferKind(kindFd)) offered = true;
  }
  ::close(plugins);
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
                       OfferPluginsBuiltIn(program.string());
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
