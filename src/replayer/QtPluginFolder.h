#pragma once
// Where the replayer takes Qt's plugins from. A published show carries its own Qt in StartLibs/ and
// its plugins in StartLibs/plugins/<kind>/; shows are often copied into folders that other users may
// write, where anything beside Start.exe may be a stranger's. So the replayer loads plugins from the
// one folder that belongs to the Qt it runs on: the show's StartLibs/plugins, or, run on the
// computer's own Qt (the program folder's Start), that Qt's installed plugin folder. Never from the
// program's own folder, never from QT_PLUGIN_PATH (a desktop's setting for its own Qt, whose plugins
// do not fit the show's), and never from a folder that a Qt settings file beside the program names:
// Qt reads the configuration built into Start (apps/start/BuiltInQt.conf) in place of any such file.

#include <string>
#include <vector>

namespace vl {

// The plugin folder that fits the Qt library in `qtCoreFolder`: `programFolder`/StartLibs/plugins,
// named through `programFolder` as given, when that Qt is the one the show carries (the two name the
// same folder), else `installedPlugins`.
std::string FittingPluginFolder(const std::string& programFolder, const std::string& qtCoreFolder,
                                const std::string& installedPlugins);

// The platform to ask Qt for, given what the desktop asked (QT_QPA_PLATFORM: names separated by ";",
// each maybe followed by ":options") and the platforms the plugin folder holds: "" to keep what was
// asked, which holds one of them (or nothing was asked and Wayland is there to be Qt's own choice);
// otherwise "xcb" where it is held, so that a show plays under XWayland or X11 instead of stopping.
std::string PlatformToUse(const std::string& asked, const std::vector<std::string>& held);

// The platform names the plugins in `pluginFolder`/platforms declare, read without loading them.
std::vector<std::string> HeldPlatforms(const std::string& pluginFolder);

// Before the application object exists: limits Qt's plugin search to the fitting folder, and asks for
// a platform that folder holds when the desktop asked for one it does not. Returns the folder as Qt
// was given it, for ConfirmQtPluginFolder. A replayer started through the loader by its folder's
// descriptor loads its show's plugins itself, through that descriptor, and offers them to Qt as built
// in; Qt's search names no folder then ("" is returned).
std::string KeepQtPluginsToOwnFolder();

// Once the application object exists: the search is the folder alone again, or none for "" (Qt adds
// the program's folder while it makes the application object; what it loaded meanwhile came from
// `folder`).
void ConfirmQtPluginFolder(const std::string& folder);

}  // namespace vl
