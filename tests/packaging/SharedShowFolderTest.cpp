// The published replayer in a folder that other users may write (sticky, like /tmp) and on desktops
// whose Qt settings are not the show's. Another user's files under the replayer's names make a publish
// refuse, naming them; Qt plugin folders planted beside Start.exe, or named by the desktop's
// QT_PLUGIN_PATH, are never loaded (read from the running replayer's memory map); a Qt settings file
// planted beside Start.exe never sends Qt's plugin search elsewhere; and a desktop that asks Qt for a
// platform the show does not carry (Wayland, offscreen) still gets the show, played on the X server to
// its end. Started through the loader, the replayer loads only the plugins its show carries.
#include <link.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ForeignLinks.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;
using vl::test::kOtherUser;

namespace {

// A virtual X server on a display number of its own choosing; stopped at the end.
class XServer {
 public:
  XServer() {
    process_.start(VL_XVFB, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!process_.waitForStarted(10000)) return;
    std::string text;
    while (text.find('\n') == std::string::npos && process_.state() == QProcess::Running &&
           process_.waitForReadyRead(20000))
      text += process_.readAllStandardOutput().toStdString();
    if (text.find('\n') != std::string::npos) display_ = ":" + std::to_string(std::stoi(text));
  }
  ~XServer() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  // ":N", or "" when the server did not come up.
  const std::string& Display() const { return display_; }

 private:
  QProcess process_;
  std::string display_;
};

// Runs vl-publish on the bundled show into `dest` with the build's program folder.
int Publish(const fs::path& dest, std::string& output) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("VELLUMARK_APPDIR", VL_PROGRAM_FOLDER);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  QProcess tool;
  tool.setProcessEnvironment(environment);
  tool.setProcessChannelMode(QProcess::MergedChannels);
  tool.start(VL_PUBLISH_PROGRAM,
             {VL_BUNDLED_SHOW, "--purpose", "0", "--to", QString::fromStdString(dest.string())});
  const bool ended = tool.waitForFinished(300000);
  output = tool.readAll().toStdString();
  return ended && tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Copies the computer's Qt plugin `kind/file` to `folder/kind/file`, given to the other user.
void PlantPlugin(const fs::path& folder, const std::string& kind, const std::string& file) {
  const fs::path from = QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString() + "/" + kind + "/" + file;
  ASSERT_TRUE(fs::is_regular_file(from)) << from;
  fs::create_directories(folder / kind);
  fs::copy_file(from, folder / kind / file, fs::copy_options::overwrite_existing);
  vl::test::GiveTo(folder / kind, kOtherUser);
  vl::test::GiveTo(folder / kind / file, kOtherUser);
}

// Plants, beside the replayer in `show`, plugins the replayer would load if it looked there: the
// platform a desktop may ask for and the X11 GL integrations (before a publish); the input method of
// GNOME desktops, the picture formats and a copy of a library the desktop provides (after one).
void PlantBeforeAPublish(const fs::path& show) {
  PlantPlugin(show, "platforms", "libqoffscreen.so");
  PlantPlugin(show, "platforms", "libqminimal.so");
  PlantPlugin(show, "xcbglintegrations", "libqxcb-glx-integration.so");
  PlantPlugin(show, "xcbglintegrations", "libqxcb-egl-integration.so");
  fs::create_directories(show / "platformthemes");
  vl::test::GiveTo(show / "platformthemes", kOtherUser);
}

void PlantAfterAPublish(const fs::path& show) {
  PlantPlugin(show, "platforminputcontexts", "libibusplatforminputcontextplugin.so");
  PlantPlugin(show, "imageformats", "libqgif.so");
  PlantPlugin(show, "imageformats", "libqico.so");
  fs::copy_file("/lib/x86_64-linux-gnu/libXau.so.6", show / "libXau.so.6");
  vl::test::GiveTo(show / "libXau.so.6", kOtherUser);
}

struct Played {
  int ExitCode = -1;
  bool Ended = false;
  std::string Errors;
  // Every file mapped into the replayer while it ran.
  std::set<std::string> Mapped;
};

void ReadMaps(pid_t pid, std::set<std::string>& mapped) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.find('/');
    if (slash != std::string::npos) mapped.insert(line.substr(slash));
  }
}

// How the replayer is started: its program, arguments and starting folder.
struct Launch {
  QString Program;
  QStringList Arguments;
  fs::path Folder;
};

// As a double-click starts it: Start.exe in the show folder, no arguments.
Launch DoubleClick(const fs::path& show) {
  return {QString::fromStdString((show / "Start.exe").string()), {}, vl::test::MakeTempDir("cwd")};
}

// Starts the show as `launch` says on `display` with the desktop's settings `desktop`, and reads its
// memory map until it ends.
Played Play(const Launch& launch, const std::string& display,
            const std::vector<std::pair<QString, QString>>& desktop) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", QString::fromStdString(display));
  environment.insert("SDL_AUDIODRIVER", "dummy");
  environment.remove("QT_QPA_PLATFORM");
  environment.remove("VELLUMARK_APPDIR");
  for (const auto& [name, value] : desktop) environment.insert(name, value);
  if (const std::string leaks = vl::test::DesktopLeakOptions(); !leaks.empty())
    environment.insert("LSAN_OPTIONS", QString::fromStdString(leaks));
  QProcess replayer;
  replayer.setProcessEnvironment(environment);
  replayer.setWorkingDirectory(QString::fromStdString(launch.Folder.string()));
  replayer.start(launch.Program, launch.Arguments);
  Played played;
  if (!replayer.waitForStarted(20000)) return played;
  const pid_t pid = static_cast<pid_t>(replayer.processId());
  // A bound for a hang, not a speed figure: the show itself lasts about half a minute.
  const auto endBy = std::chrono::steady_clock::now() + std::chrono::seconds(240);
  while (replayer.state() == QProcess::Running && std::chrono::steady_clock::now() < endBy) {
    ReadMaps(pid, played.Mapped);
    replayer.waitForFinished(20);
  }
  played.Ended = replayer.state() == QProcess::NotRunning;
  if (!played.Ended) {
    replayer.kill();
    replayer.waitForFinished(10000);
  }
  played.Errors = replayer.readAllStandardError().toStdString();
  if (played.Ended && replayer.exitStatus() == QProcess::NormalExit) played.ExitCode = replayer.exitCode();
  if (replayer.exitStatus() == QProcess::CrashExit) played.ExitCode = 128 + SIGABRT;
  return played;
}

class SharedShowFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(VL_XVFB).empty()) GTEST_SKIP() << "Xvfb is needed";
  }
};

TEST_F(SharedShowFolder, NothingAnotherUserPlantsBeforeOrAfterAPublishIsEverLoaded) {
  const std::string skip = vl::test::ForeignLinksSkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  const fs::path shared = vl::test::MakeTempDir("shared") / "shows";
  vl::test::MakeSharedFolder(shared);

  // Before: another user's library folder, holding a library the desktop would otherwise provide.
  fs::create_directories(shared / "StartLibs");
  fs::copy_file("/lib/x86_64-linux-gnu/libXau.so.6", shared / "StartLibs" / "libXau.so.6");
  vl::test::GiveTo(shared / "StartLibs" / "libXau.so.6", kOtherUser);
  vl::test::GiveTo(shared / "StartLibs", kOtherUser);
  PlantBeforeAPublish(shared);
  std::string output;
  EXPECT_EQ(Publish(shared, output), 1) << output;
  EXPECT_NE(output.find("\"" + (shared / "StartLibs").string() + "\" belongs to another user"),
            std::string::npos)
      << output;
  EXPECT_FALSE(fs::exists(shared / "Start.exe")) << "a replayer was written beside another user's libraries";
  // Its owner takes it away; the publish goes through, and more is planted after it.
  fs::remove_all(shared / "StartLibs");
  ASSERT_EQ(Publish(shared, output), 0) << output;
  PlantAfterAPublish(shared);
  const fs::path desktopPlugins = vl::test::MakeTempDir("desktop-qt");
  PlantPlugin(desktopPlugins, "platforms", "libqoffscreen.so");
  PlantPlugin(desktopPlugins, "platforminputcontexts", "libibusplatforminputcontextplugin.so");

  XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  // A GNOME desktop, asking for what lies beside the replayer; and one whose Qt plugins are named by
  // QT_PLUGIN_PATH as well.
  const std::vector<std::pair<QString, QString>> gnome{
      {"QT_QPA_PLATFORM", "offscreen"}, {"QT_IM_MODULE", "ibus"}, {"XDG_CURRENT_DESKTOP", "GNOME"}};
  std::vector<std::pair<QString, QString>> withPluginPath = gnome;
  withPluginPath.emplace_back("QT_PLUGIN_PATH", QString::fromStdString(desktopPlugins.string()));
  const std::vector<std::pair<QString, QString>>* desktops[] = {&gnome, &withPluginPath};
  for (const auto* desktop : desktops) {
    SCOPED_TRACE(desktop == &gnome ? "GNOME" : "GNOME with QT_PLUGIN_PATH");
    const Played played = Play(DoubleClick(shared), x.Display(), *desktop);

    ASSERT_TRUE(played.Ended) << "the show did not end";
    EXPECT_EQ(played.ExitCode, 0) << played.Errors;
    const std::string carried = (fs::canonical(shared) / "StartLibs").string() + "/";
    int plugins = 0;
    for (const std::string& file : played.Mapped) {
      EXPECT_EQ(file.find(desktopPlugins.string()), std::string::npos) << file;
      if (file.rfind(shared.string(), 0) == 0 || file.rfind(fs::canonical(shared).string(), 0) == 0) {
        EXPECT_TRUE(file.rfind(carried, 0) == 0 || file == (fs::canonical(shared) / "Start.exe").string())
            << file << " was planted";
      }
      if (file.find("/plugins/") != std::string::npos || file.find("/qt6/plugins/") != std::string::npos) {
        EXPECT_EQ(file.rfind(carried + "plugins/", 0), 0u) << file << " is not one of the show's plugins";
        ++plugins;
      }
    }
    EXPECT_GT(plugins, 0) << "none of the show's own plugins was loaded";
  }
}

// Copies `plugin`, one of this build's planted ones, to `folder/kind/`, given to the other user.
void PlantBuilt(const fs::path& folder, const std::string& kind, const fs::path& plugin) {
  fs::create_directories(folder / kind);
  fs::copy_file(plugin, folder / kind / plugin.filename(), fs::copy_options::overwrite_existing);
  vl::test::GiveTo(folder / kind, kOtherUser);
  vl::test::GiveTo(folder / kind / plugin.filename(), kOtherUser);
}

// Qt 6 reads "qt6.conf" beside a program before "qt.conf"; another user may add one to a published
// show whose qt.conf they cannot touch, naming their own plugins for the input method and the
// platform theme that GNOME and KDE desktops ask for. Publishing again leaves their file in place.
TEST_F(SharedShowFolder, AQtSettingsFileAnotherUserPutsBesideTheReplayerNeverReachesThePluginSearch) {
  const std::string skip = vl::test::ForeignLinksSkipReason();
  if (!skip.empty()) GTEST_SKIP() << skip;
  const fs::path shared = vl::test::MakeTempDir("shared") / "shows";
  vl::test::MakeSharedFolder(shared);
  std::string output;
  ASSERT_EQ(Publish(shared, output), 0) << output;
  const fs::path theirs = shared / "mine";
  fs::create_directories(theirs);
  vl::test::GiveTo(theirs, kOtherUser);
  PlantBuilt(theirs, "platforminputcontexts", VL_PLANTED_INPUT_CONTEXT);
  PlantBuilt(theirs, "platformthemes", VL_PLANTED_THEME);
  vl::test::WriteFileBytes(shared / "qt6.conf", "[Paths]\nPlugins=" + theirs.string() + "\n");
  vl::test::GiveTo(shared / "qt6.conf", kOtherUser);
  ASSERT_EQ(Publish(shared, output), 0) << output;
  ASSERT_TRUE(fs::exists(shared / "qt6.conf"));

  XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  const fs::path mark = vl::test::MakeTempDir("mark") / "loaded";
  const std::vector<std::pair<QString, QString>> gnome{
      {"XDG_CURRENT_DESKTOP", "GNOME"}, {"XDG_SESSION_DESKTOP", "gnome"}, {"QT_IM_MODULE", "ibus"}};
  const std::vector<std::pair<QString, QString>> kde{{"XDG_CURRENT_DESKTOP", "KDE"},
                                                     {"KDE_FULL_SESSION", "true"},
                                                     {"KDE_SESSION_VERSION", "5"},
                                                     {"QT_IM_MODULE", "ibus"}};
  const std::pair<const char*, const std::vector<std::pair<QString, QString>>*> desktops[] = {
      {"GNOME", &gnome}, {"KDE", &kde}};
  for (const auto& [name, settings] : desktops) {
    SCOPED_TRACE(name);
    std::vector<std::pair<QString, QString>> desktop = *settings;
    // Qt's own account of every folder its plugin search looks into, on the replayer's error output.
    desktop.emplace_back("QT_DEBUG_PLUGINS", "1");
    desktop.emplace_back("VL_PLANTED_MARK", QString::fromStdString(mark.string()));
    const Played played = Play(DoubleClick(shared), x.Display(), desktop);

    ASSERT_TRUE(played.Ended) << "the show did not end";
    EXPECT_EQ(played.ExitCode, 0) << played.Errors.substr(played.Errors.size() -
                                                          std::min<std::size_t>(played.Errors.size(), 4000));
    EXPECT_FALSE(fs::exists(mark)) << "loaded: " << vl::test::ReadFileBytes(mark);
    fs::remove(mark);
    EXPECT_NE(played.Errors.find((fs::canonical(shared) / "StartLibs" / "plugins").string()),
              std::string::npos)
        << "Qt did not report its plugin search";
    for (const fs::path& folder : {theirs, fs::canonical(theirs)}) {
      const auto searched = played.Errors.find(folder.string());
      EXPECT_EQ(searched, std::string::npos)
          << "searched: " << played.Errors.substr(searched == std::string::npos ? 0 : searched, 300);
    }
  }
}

// The dynamic loader this test runs on, which the replayer asks for too; "" when not found.
std::string DynamicLoader() {
  std::string found;
  ::dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        if (info->dlpi_addr != ::getauxval(AT_BASE) || info->dlpi_name == nullptr) return 0;
        *static_cast<std::string*>(data) = info->dlpi_name;
        return 1;
      },
      &found);
  return found;
}

// Started through the loader, named absolutely (as the single file names it, through its folder) or
// relative to the show folder it is started in.
class ThroughTheLoader : public SharedShowFolder, public ::testing::WithParamInterface<bool> {};

// The replayer loads the plugins its show carries itself when it is started through the loader. A
// folder of a kind Qt does not load for the show (a platform theme), links that lead out of the show
// and a FIFO that blocks whoever opens it lie among them: the show plays to its end, and nothing of
// them runs.
TEST_P(ThroughTheLoader, TheShowPlaysWithItsOwnPluginsAlone) {
  const bool relative = GetParam();
  const std::string loader = DynamicLoader();
  ASSERT_FALSE(loader.empty()) << "the dynamic loader was not found";
  const fs::path show = vl::test::MakeTempDir("show") / "show";
  std::string output;
  ASSERT_EQ(Publish(show, output), 0) << output;
  const fs::path plugins = show / "StartLibs" / "plugins";
  ASSERT_TRUE(fs::is_directory(plugins / "platforms"));
  const fs::path outside = vl::test::MakeTempDir("outside");
  fs::copy_file(VL_PLANTED_INPUT_CONTEXT, outside / "libqplanted.so");
  fs::create_directories(plugins / "platformthemes");
  fs::copy_file(VL_PLANTED_THEME, plugins / "platformthemes" / fs::path(VL_PLANTED_THEME).filename());
  fs::create_directory_symlink(outside, plugins / "styles");
  fs::create_symlink(outside / "libqplanted.so", plugins / "imageformats" / "libqplanted.so");
  ASSERT_EQ(::mkfifo((plugins / "printsupport" / "libqwaiting.so").c_str(), 0644), 0);

  XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";
  const fs::path mark = vl::test::MakeTempDir("mark") / "loaded";
  const Launch launch{QString::fromStdString(loader),
                      {QString::fromStdString(relative ? "./Start.exe" : (show / "Start.exe").string())},
                      relative ? show : vl::test::MakeTempDir("cwd")};
  const Played played = Play(launch, x.Display(),
                             {{"XDG_CURRENT_DESKTOP", "GNOME"},
                              {"QT_IM_MODULE", "ibus"},
                              {"VL_PLANTED_MARK", QString::fromStdString(mark.string())}});

  ASSERT_TRUE(played.Ended) << "the show did not end";
  EXPECT_EQ(played.ExitCode, 0) << played.Errors;
  EXPECT_FALSE(fs::exists(mark)) << "loaded: " << vl::test::ReadFileBytes(mark);
  int carried = 0;
  for (const std::string& file : played.Mapped) {
    EXPECT_EQ(file.find(outside.string()), std::string::npos) << file;
    if (file.find(fs::canonical(plugins).string()) == 0) ++carried;
  }
  EXPECT_GT(carried, 0) << "none of the show's own plugins was loaded";
}

INSTANTIATE_TEST_SUITE_P(Names, ThroughTheLoader, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "RelativeToTheShowFolder" : "Absolute");
                         });

// What the desktop asks of Qt; the show plays on the X server whatever it is.
class DesktopPlatform : public SharedShowFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(DesktopPlatform, APlatformTheShowDoesNotCarryStillPlaysTheShowToItsEnd) {
  const fs::path show = vl::test::MakeTempDir("show");
  std::string output;
  ASSERT_EQ(Publish(show, output), 0) << output;
  XServer x;
  ASSERT_FALSE(x.Display().empty()) << "Xvfb did not start";

  const Played played = Play(DoubleClick(show), x.Display(),
                             {{"QT_QPA_PLATFORM", GetParam()}, {"XDG_SESSION_TYPE", "wayland"}});

  ASSERT_TRUE(played.Ended) << "the show did not end";
  EXPECT_EQ(played.ExitCode, 0) << played.Errors;
}

INSTANTIATE_TEST_SUITE_P(Platforms, DesktopPlatform,
                         ::testing::Values("wayland", "offscreen", "wayland;xcb", ""),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           const std::string name = info.param;
                           return name.empty()            ? std::string("NoneAsked")
                                  : name == "wayland;xcb" ? std::string("WaylandThenX11")
                                                          : name;
                         });

}  // namespace
