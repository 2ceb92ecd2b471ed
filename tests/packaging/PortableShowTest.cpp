// A published show on another computer: the show folder and the single file each play a show to its
// end on a stock Debian desktop, a root file system made from Debian's own packages (debootstrap's
// minimal base and only what an X11 session offers a program, scripts/stock-root.sh), as a normal
// user with a private X server's socket and nothing else of this computer. While the show folder
// plays, a person's duties are done as well: the show's own splash picture comes up and the print
// dialog is opened, so that every library the show carries is seen loaded. The replayer of the
// program folder, on this computer's Qt, does the same duties with the same plugins.

#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

// Xlib last: its macros (None, Bool, Status) would clash with the declarations above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace {

using vl::test::MakeTempDir;

constexpr int kShowSeconds = 150;
// The show's own splash picture, one colour that the built-in splash does not have.
const QColor kSplashColour(220, 40, 150);
constexpr int kScreenWidth = 1024, kScreenHeight = 768;
// A point of the screen inside the splash picture (640 × 480, centred) and off its note.
constexpr int kProbeX = 300, kProbeY = 250;

// Runs program to its end; its exit code (-1 when it did not end normally) and its output.
int RunProgram(const QString& program, const QStringList& arguments, std::string& output,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool ended = process.waitForFinished(120000);
  output = process.readAll().toStdString();
  if (!ended || process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}

// A folder that a normal user may read, as a show given away on a stick is: this test's own folders
// (the temporary folder included) are closed to others. Removed with everything in it.
class OpenFolder {
 public:
  OpenFolder() {
    std::string name = "/tmp/vl-given-XXXXXX";
    if (::mkdtemp(name.data()) != nullptr) {
      path_ = name;
      fs::permissions(path_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    }
  }
  ~OpenFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// A private X server for the sandboxes, on a display of its own.
class XServer {
 public:
  XServer() {
    process_.start(VL_XVFB, {"-displayfd", "1", "-screen", "0", "1024x768x24", "-nolisten", "tcp"});
    if (!process_.waitForStarted(10000)) return;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string text;
    while (text.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline &&
           process_.state() == QProcess::Running) {
      process_.waitForReadyRead(200);
      text += process_.readAllStandardOutput().toStdString();
    }
    if (text.find('\n') != std::string::npos) display_ = std::stoi(text);
  }
  ~XServer() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) process_.kill();
    process_.waitForFinished(5000);
  }
  // The display number, or -1 when the server did not come up.
  int Display() const { return display_; }

 private:
  QProcess process_;
  int display_ = -1;
};

// This test's own connection to the X server: what a person sees on the screen, and their mouse and
// keys (through the XTEST extension).
class Person {
 public:
  explicit Person(int display) : display_(XOpenDisplay((":" + std::to_string(display)).c_str())) {}
  ~Person() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;
  bool Connected() const { return display_ != nullptr; }

  QColor ColourAt(int x, int y) const {
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr) return {};
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return QColor(static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
                  static_cast<int>(pixel & 0xff));
  }
  // The windows on the screen, each with its title.
  std::vector<std::pair<unsigned long, std::string>> Windows() const {
    std::vector<std::pair<unsigned long, std::string>> found;
    ::Window rootWindow = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &rootWindow, &parent, &children, &count) == 0)
      return found;
    for (unsigned int i = 0; i < count; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
        continue;
      char* title = nullptr;
      XFetchName(display_, children[i], &title);
      found.emplace_back(children[i], title != nullptr ? title : "");
      if (title != nullptr) XFree(title);
    }
    if (children != nullptr) XFree(children);
    return found;
  }
  // Has a window taken the keyboard to itself (as a popup menu does once it is up)?
  bool KeyboardTaken() {
    const int result = XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
    if (result == GrabSuccess) XUngrabKeyboard(display_, CurrentTime);
    XSync(display_, False);
    return result == AlreadyGrabbed;
  }
  void RightClick(int x, int y) {
    XTestFakeMotionEvent(display_, 0, x, y, CurrentTime);
    XTestFakeButtonEvent(display_, 3, True, CurrentTime);
    XTestFakeButtonEvent(display_, 3, False, CurrentTime);
    XFlush(display_);
  }
  void Key(unsigned long keysym) {
    const KeyCode code = XKeysymToKeycode(display_, keysym);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XFlush(display_);
  }
  void Focus(unsigned long window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

bool Near(const QColor& a, const QColor& b) {
  return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
         std::abs(a.blue() - b.blue()) <= 24;
}

// What a person does while the show runs: waits for the splash picture, opens "Print Setup..." from
// the popup menu (right click; while the splash is up, "Print Setup..." is its last enabled item,
// the first that Up reaches), and closes the dialog again with Escape. Each step waits on what the screen
// shows; a step that never comes leaves the later ones undone, and the run says so.
class Duties {
 public:
  explicit Duties(Person& person) : person_(person) {}
  // One look at the screen and, when it is time, the next step.
  void Step() {
    switch (step_) {
      case kSplash:
        if (Near(person_.ColourAt(kProbeX, kProbeY), kSplashColour)) {
          SawSplash = true;
          windows_ = person_.Windows().size();
          person_.RightClick(kProbeX, kProbeY);
          step_ = kMenu;
        }
        break;
      case kMenu:
        if (person_.Windows().size() > windows_ && person_.KeyboardTaken()) {
          person_.Key(XK_Up);
          person_.Key(XK_Return);
          step_ = kDialog;
        }
        break;
      case kDialog:
        for (const auto& [window, title] : person_.Windows())
          if (title == "Print Setup") {
            SawPrintDialog = true;
            person_.Focus(window);
            person_.Key(XK_Escape);
            step_ = kDone;
          }
        break;
      case kDone:
        break;
    }
  }
  bool SawSplash = false;
  bool SawPrintDialog = false;

 private:
  enum { kSplash, kMenu, kDialog, kDone } step_ = kSplash;
  Person& person_;
  std::size_t windows_ = 0;
};

struct ShowRun {
  int ExitCode = -1;
  std::string Output;
  // The replayer's library files (relative to the show) that were loaded while it ran.
  std::set<std::string> Loaded;
  // The Qt plugins it loaded, as "<plugin folder>/<file>".
  std::set<std::string> Plugins;
  bool SawSplash = false;
  bool SawPrintDialog = false;
};

// The pid of the process named `name` that descends from `ancestor`, or 0.
pid_t DescendantNamed(pid_t ancestor, const std::string& name) {
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string id = entry.path().filename().string();
    if (id.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream comm(entry.path() / "comm");
    std::string command;
    std::getline(comm, command);
    if (command != name) continue;
    for (pid_t pid = std::stoi(id); pid > 1;) {
      std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
      std::string statLine;
      std::getline(stat, statLine);
      const auto close = statLine.rfind(')');
      if (close == std::string::npos) break;
      std::istringstream rest(statLine.substr(close + 2));
      char state = 0;
      pid_t parent = 0;
      rest >> state >> parent;
      if (parent == ancestor) return std::stoi(id);
      pid = parent;
    }
  }
  return 0;
}

// Runs `program` with `arguments` until it ends by itself, reading the memory map of the replayer
// (the process named `replayer` below it, or the program itself) as it runs; with `duties`, a person
// does them meanwhile.
ShowRun RunShow(const QString& program, const QStringList& arguments, const std::string& replayer,
                int display, bool duties, const QString& folder = {}) {
  QProcess process;
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.setProcessEnvironment(QProcessEnvironment());
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  process.start(program, arguments);
  ShowRun run;
  if (!process.waitForStarted(10000)) return run;
  Person person(display);
  Duties work(person);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kShowSeconds);
  while (process.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline) {
    const pid_t started = static_cast<pid_t>(process.processId());
    const pid_t pid = replayer.empty() ? started : DescendantNamed(started, replayer);
    if (pid != 0) {
      std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
      for (std::string line; std::getline(maps, line);) {
        // "start-end perms offset device inode path": only code mapped to run counts as loaded. Qt
        // also maps every plugin of a folder for a moment to read its description, unloaded.
        std::istringstream fields(line);
        std::string range, perms;
        fields >> range >> perms;
        const auto path = line.find('/');
        if (path == std::string::npos || perms.find('x') == std::string::npos) continue;
        const fs::path file = line.substr(path);
        const auto at = line.find("/StartLibs/");
        if (at != std::string::npos) run.Loaded.insert(line.substr(at + 1));
        if (file.parent_path().parent_path().filename() == "plugins")
          run.Plugins.insert((file.parent_path().filename() / file.filename()).string());
      }
    }
    if (duties && person.Connected() && pid != 0) work.Step();
    process.waitForFinished(100);
  }
  if (process.state() == QProcess::Running) {
    ::kill(static_cast<pid_t>(process.processId()), SIGKILL);
    process.waitForFinished(5000);
    run.Output = "the show did not end within " + std::to_string(kShowSeconds) + " s\n";
  } else if (process.exitStatus() == QProcess::NormalExit) {
    run.ExitCode = process.exitCode();
  }
  run.Output += process.readAll().toStdString();
  run.SawSplash = work.SawSplash;
  run.SawPrintDialog = work.SawPrintDialog;
  return run;
}

// The environment of a program started from a desktop session, and nothing of this test's.
QStringList DesktopEnvironment(int display, const QString& home) {
  return {"DISPLAY=:" + QString::number(display), "SDL_AUDIODRIVER=dummy", "HOME=" + home,
          "XDG_RUNTIME_DIR=" + home, "PATH=/usr/bin:/bin",
          // Qt names a library its platform plugin misses only when asked to.
          "QT_DEBUG_PLUGINS=1"};
}

// Runs `program` (a path inside the stock root) on the stock root as a normal user, with `given`
// (the folder a show was given in) at /mnt (a stick, as a desktop mounts it) and the X server's socket;
// `extra` are further arguments of the sandbox, after the environment's (a setting there wins).
ShowRun RunOnStockRoot(const fs::path& root, const fs::path& given, const std::string& program, int display,
                       bool duties, const QStringList& extra = {}) {
  const QString socket = QString("/tmp/.X11-unix/X%1").arg(display);
  QStringList arguments;
  // Run by root (as CI does), the sandbox starts as nobody: a show is never played by root.
  QString runner = VL_BWRAP;
  if (::geteuid() == 0) {
    runner = VL_SETPRIV;
    arguments << "--reuid=65534"
              << "--regid=65534"
              << "--clear-groups" << VL_BWRAP;
  }
  arguments << "--ro-bind" << QString::fromStdString(root.string()) << "/"
            << "--bind" << QString::fromStdString(given.string()) << "/mnt"
            << "--proc"
            << "/proc"
            << "--dev"
            << "/dev"
            << "--tmpfs"
            << "/tmp"
            << "--dir"
            << "/tmp/.X11-unix"
            << "--bind" << socket << socket << "--unshare-pid"
            << "--unshare-ipc"
            << "--die-with-parent"
            << "--clearenv";
  for (const QString& setting : DesktopEnvironment(display, "/tmp")) {
    const auto equals = setting.indexOf('=');
    arguments << "--setenv" << setting.left(equals) << setting.mid(equals + 1);
  }
  // A sanitizer build's replayer keeps the settings the suite runs it with.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) arguments << "--setenv" << name << value;
  arguments << extra << "--chdir" << QString::fromStdString(fs::path(program).parent_path().string())
            << QString::fromStdString(program);
  return RunShow(runner, arguments, "Start.exe", display, duties);
}

// The libraries the loader or Qt could not find, named from the run's output.
std::string MissingLibraries(const std::string& output) {
  std::set<std::string> missing;
  static const std::regex kMissing(R"(([^\s:()]+): cannot open shared object file)");
  for (std::sregex_iterator it(output.begin(), output.end(), kMissing), end; it != end; ++it)
    missing.insert((*it)[1].str());
  std::string names;
  for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
  return names.empty() ? "none named" : names;
}

// The stock desktops made by scripts/stock-root.sh (scripts/test.sh makes them before the suite).
fs::path StockRoots() {
  const char* folder = std::getenv("VL_STOCK_ROOTS");
  return folder != nullptr ? fs::path(folder) : fs::path(VL_STOCK_ROOTS);
}

// Why the stock root `name` is not here, or nothing when it is.
std::optional<std::string> MissingRoot(const std::string& name) {
  const fs::path root = StockRoots() / name;
  if (fs::exists(root / ".stock-root")) return std::nullopt;
  std::ifstream why(root.string() + ".why");
  std::string reason;
  std::getline(why, reason);
  if (reason.empty()) reason = "not made: run scripts/stock-root.sh " + name + " as root";
  return "no stock root " + root.string() + ": " + reason;
}

// Can the sandbox run here as this test would run it (mount and user namespaces, in a container that
// allows them)? Why not, or nothing.
std::optional<std::string> NoSandbox() {
  if (std::string(VL_BWRAP).empty() || std::string(VL_XVFB).empty())
    return "bubblewrap (bwrap) and Xvfb are needed";
  QString program = VL_BWRAP;
  QStringList arguments{"--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev", "true"};
  if (::geteuid() == 0) {
    arguments = QStringList{"--reuid=65534", "--regid=65534", "--clear-groups", VL_BWRAP} + arguments;
    program = VL_SETPRIV;
  }
  std::string output;
  if (RunProgram(program, arguments, output) != 0) return "bubblewrap cannot make a sandbox here: " + output;
  return std::nullopt;
}

// Publishes `show` with the build's program folder; the tool's arguments follow.
void Publish(const QString& show, const QStringList& arguments) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("VELLUMARK_APPDIR", VL_PROGRAM_FOLDER);
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  std::string output;
  ASSERT_EQ(RunProgram(VL_PUBLISH_PROGRAM, QStringList{show} + arguments, output, environment), 0) << output;
}

// Gives the published show folder `show` a splash picture of its own, kept up for a while by a note
// (a show's note lengthens its splash), as a person adds them to a show they give away.
void AddOwnSplash(const fs::path& show) {
  QImage picture(640, 480, QImage::Format_RGB32);
  picture.fill(kSplashColour);
  ASSERT_TRUE(picture.save(QString::fromStdString((show / "VLRPSPLG.JPG").string()), "JPG", 95));
  const fs::path project = show / "AUTOSHOW.VLP";
  std::string text = vl::test::ReadFileBytes(project);
  // The line goes in as the file writes its lines, CR LF.
  const auto settings = text.find("[Settings]\r\n");
  ASSERT_NE(settings, std::string::npos);
  text.insert(settings + 12, "SplashNote=\"A show of our own\"\r\n");
  vl::test::WriteFileBytes(project, text);
}

// Every file of the library folder below `show`, relative to it.
std::set<std::string> BundleFiles(const fs::path& show) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(show / "StartLibs"))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), show).string());
  return files;
}

std::string Joined(const std::set<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text.empty() ? "none" : text;
}

// One stock desktop per parameter: Debian 12 and Debian 13.
class OnStockDesktop : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (const auto why = NoSandbox()) GTEST_SKIP() << *why;
    if (const auto why = MissingRoot(GetParam())) GTEST_SKIP() << *why;
    root_ = StockRoots() / GetParam();
  }
  fs::path root_;
  OpenFolder given_;
};

TEST_P(OnStockDesktop, TheShowFolderPlaysToItsEndWithItsDutiesAndEveryLibraryItCarriesIsLoaded) {
  const fs::path show = given_.Path() / "show";
  Publish(VL_BUNDLED_SHOW, {"--purpose", "1", "--to", QString::fromStdString(show.string())});
  AddOwnSplash(show);
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";

  const ShowRun run = RunOnStockRoot(root_, given_.Path(), "/mnt/show/Start.exe", x.Display(), true);

  EXPECT_EQ(run.ExitCode, 0) << "missing: " << MissingLibraries(run.Output) << "\n" << run.Output;
  EXPECT_TRUE(run.SawSplash) << "the show's own splash picture never came up";
  EXPECT_TRUE(run.SawPrintDialog) << "the print dialog never came up";
  // Nothing travels that the replayer does not load.
  std::set<std::string> unused;
  for (const std::string& file : BundleFiles(show))
    if (!run.Loaded.count(file)) unused.insert(file);
  EXPECT_TRUE(unused.empty()) << "carried but never loaded: " << Joined(unused);
}

// Publishes the bundled show as the single file "single/Holiday.exe" in `given`, which everyone may run.
void GiveSingleFile(const fs::path& given) {
  const fs::path published = MakeTempDir("single");
  Publish(VL_BUNDLED_SHOW,
          {"--purpose", "0", "--to", QString::fromStdString(published.string()), "--single-file", "Holiday"});
  fs::create_directory(given / "single");
  fs::permissions(given / "single", fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                        fs::perms::group_read | fs::perms::group_exec);
  fs::copy_file(published / "Holiday.exe", given / "single/Holiday.exe");
  fs::permissions(given / "single/Holiday.exe", fs::perms::owner_all | fs::perms::others_read |
                                                    fs::perms::others_exec | fs::perms::group_read |
                                                    fs::perms::group_exec);
}

TEST_P(OnStockDesktop, TheSingleFilePlaysToItsEnd) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer build's stub links the compiler's sanitizer runtime, which no stock desktop has.
  GTEST_SKIP() << "a sanitizer build's single file needs libasan, which a stock desktop lacks";
#endif
  GiveSingleFile(given_.Path());
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";

  const ShowRun run = RunOnStockRoot(root_, given_.Path(), "/mnt/single/Holiday.exe", x.Display(), false);

  EXPECT_EQ(run.ExitCode, 0) << "missing: " << MissingLibraries(run.Output) << "\n" << run.Output;
}

// Another user owns the sticky temporary folder the single file unpacks in (in the sandbox it looks
// like root's) and moves the private folder, the moment the replayer is unpacked, into a folder of
// theirs that the person playing the show cannot enter: the same as putting their own libraries and
// plugins under the folder's new name just when the replayer loads them, but certain. Still the show
// plays to its end: every library, plugin and file the replayer takes from beside itself is reached
// through the folder it was started from, never through the folder's name.
TEST_P(OnStockDesktop, TheSingleFilePlaysToItsEndWhenItsFolderIsMovedOutOfReach) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build's single file needs libasan, which a stock desktop lacks";
#endif
  if (::geteuid() != 0) GTEST_SKIP() << "a temporary folder of another user needs root";
  GiveSingleFile(given_.Path());
  const fs::path temporary = given_.Path() / "temporary";
  fs::create_directory(temporary);
  ASSERT_EQ(::chmod(temporary.c_str(), 01777), 0);
  const fs::path closed = temporary / "closed";
  fs::create_directory(closed);
  ASSERT_EQ(::chmod(closed.c_str(), 0700), 0);
  constexpr uid_t kTemporaryOwner = 4321;
  for (const fs::path& folder : {closed, temporary})
    ASSERT_EQ(::chown(folder.c_str(), kTemporaryOwner, kTemporaryOwner), 0);
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";

  std::atomic<bool> ended{false}, moved{false};
  std::thread mover([&] {
    while (!ended && !moved) {
      std::error_code error;
      for (const auto& entry : fs::directory_iterator(temporary, error)) {
        if (entry.path().filename().string().rfind("vellumark-show-", 0) != 0 ||
            !fs::exists(entry.path() / "Start.exe"))
          continue;
        fs::rename(entry.path(), closed / "moved", error);
        moved = !error;
        break;
      }
      std::this_thread::yield();
    }
  });
  const ShowRun run = RunOnStockRoot(root_, given_.Path(), "/mnt/single/Holiday.exe", x.Display(), false,
                                     {"--setenv", "TMPDIR", "/mnt/temporary"});
  ended = true;
  mover.join();

  ASSERT_TRUE(moved) << "the show was never unpacked in the temporary folder\n" << run.Output;
  EXPECT_EQ(run.ExitCode, 0) << "missing: " << MissingLibraries(run.Output) << "\n" << run.Output;
  // The running replayer, found under its own name, ran on the Qt and the platform plugin it carries.
  EXPECT_TRUE(run.Loaded.count("StartLibs/libQt6Core.so.6")) << Joined(run.Loaded);
  EXPECT_TRUE(run.Plugins.count("platforms/libqxcb.so")) << Joined(run.Plugins);
}

// The stock desktop holds nothing of the bundle: a library the bundle lacks is missed and named,
// whether the loader or Qt's platform plugin needs it.
TEST_P(OnStockDesktop, ALibraryTheBundleLacksFailsTheShowAndIsNamed) {
  const fs::path show = given_.Path() / "show";
  Publish(VL_BUNDLED_SHOW, {"--purpose", "1", "--to", QString::fromStdString(show.string())});
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";
  const fs::path aside = MakeTempDir("aside");
  for (const char* library : {"libQt6Core.so.6", "libxcb-icccm.so.4", "libOpenGL.so.0"}) {
    SCOPED_TRACE(library);
    const fs::path file = show / "StartLibs" / library;
    ASSERT_TRUE(fs::exists(file));
    fs::rename(file, aside / library);

    const ShowRun run = RunOnStockRoot(root_, given_.Path(), "/mnt/show/Start.exe", x.Display(), false);

    fs::rename(aside / library, file);
    EXPECT_NE(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(MissingLibraries(run.Output), library) << run.Output;
  }
}

INSTANTIATE_TEST_SUITE_P(Debian, OnStockDesktop, ::testing::Values("debian12", "debian13"),
                         [](const auto& info) { return info.param; });

// On a desktop whose C library is older than the one the show's replayer was built against (Debian 11,
// C library 2.31), the single file says which it needs and which the computer has: in a window where
// the desktop has a dialog program, and on its error output in any case.
TEST(OnAnOlderDesktop, TheSingleFileSaysWhichCLibraryItNeeds) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build's single file needs libasan, which a stock desktop lacks";
#endif
  if (const auto why = NoSandbox()) GTEST_SKIP() << *why;
  if (const auto why = MissingRoot("debian11")) GTEST_SKIP() << *why;
  const fs::path root = StockRoots() / "debian11";
  OpenFolder given;
  GiveSingleFile(given.Path());
  // A dialog program stand-in: it records what it was given to show, as xmessage would show it.
  fs::create_directory(given.Path() / "dialog");
  fs::permissions(given.Path() / "dialog", fs::perms::all);
  const fs::path shown = given.Path() / "dialog" / "shown.txt";
  vl::test::WriteFileBytes(
      given.Path() / "xmessage",
      "#!/bin/sh\n{ printf '%s\\n' \"$@\" '--- input ---'; cat; } > /mnt/dialog/shown.txt\n");
  fs::permissions(given.Path() / "xmessage", fs::perms::owner_all | fs::perms::others_read |
                                                 fs::perms::others_exec | fs::perms::group_read |
                                                 fs::perms::group_exec);
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";
  static const std::regex kSaid(
      R"(This show needs the GNU C library \(glibc\) 2\.[0-9.]+ or newer; this computer has 2\.31\.)");
  struct Case {
    const char* What;
    bool Dialog;
  };
  for (const Case& c : {Case{"with xmessage", true}, Case{"without a dialog program", false}}) {
    SCOPED_TRACE(c.What);
    fs::remove(shown);
    QStringList extra;
    if (c.Dialog)
      extra << "--ro-bind" << QString::fromStdString((given.Path() / "xmessage").string())
            << "/tmp/bin/xmessage"
            << "--setenv"
            << "PATH"
            << "/tmp/bin:/usr/bin:/bin";

    const ShowRun run =
        RunOnStockRoot(root, given.Path(), "/mnt/single/Holiday.exe", x.Display(), false, extra);

    EXPECT_EQ(run.ExitCode, 2) << run.Output;
    EXPECT_TRUE(std::regex_search(run.Output, kSaid)) << run.Output;
    if (c.Dialog) {
      ASSERT_TRUE(fs::exists(shown)) << "no window; " << run.Output;
      std::string text = vl::test::ReadFileBytes(shown);
      std::replace(text.begin(), text.end(), '\n', ' ');
      EXPECT_NE(text.find("The show cannot start."), std::string::npos) << text;
      EXPECT_TRUE(std::regex_search(text, kSaid)) << text;
    } else {
      EXPECT_FALSE(fs::exists(shown));
    }
  }
}

// On a desktop that lacks libraries the show's replayer needs and does not carry (Debian 12 without
// PulseAudio's, GLib's and D-Bus's), the single file names every one of them and says what to do: in
// a window wide enough to read, and on its error output.
TEST(OnADesktopLackingLibraries, TheSingleFileNamesEveryLibraryItLacksAndWhatToDo) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build's single file needs libasan, which a stock desktop lacks";
#endif
  if (const auto why = NoSandbox()) GTEST_SKIP() << *why;
  if (const auto why = MissingRoot("debian12")) GTEST_SKIP() << *why;
  const fs::path root = StockRoots() / "debian12";
  OpenFolder given;
  GiveSingleFile(given.Path());
  // The desktop's library folder without the three: every other entry a link to the stock one, which
  // the sandbox shows at /mnt/stocklib.
  const std::vector<std::string> lacking = {"libpulse.so.0", "libglib-2.0.so.0", "libdbus-1.so.3"};
  const fs::path libraries = given.Path() / "libraries";
  fs::create_directory(libraries);
  fs::permissions(libraries, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec |
                                 fs::perms::group_read | fs::perms::group_exec);
  const fs::path stock = root / "usr/lib/x86_64-linux-gnu";
  fs::create_directory(given.Path() / "stocklib");
  for (const auto& entry : fs::directory_iterator(stock)) {
    const std::string name = entry.path().filename().string();
    if (std::any_of(lacking.begin(), lacking.end(),
                    [&](const std::string& l) { return name.rfind(l, 0) == 0; }))
      continue;
    fs::create_symlink(fs::path("/mnt/stocklib") / name, libraries / name);
  }
  // A dialog program stand-in: it records what it was given, as zenity would show it.
  fs::create_directory(given.Path() / "dialog");
  fs::permissions(given.Path() / "dialog", fs::perms::all);
  const fs::path shown = given.Path() / "dialog" / "shown.txt";
  vl::test::WriteFileBytes(given.Path() / "zenity",
                           "#!/bin/sh\nprintf '%s\\n' \"$@\" > /mnt/dialog/shown.txt\n");
  fs::permissions(given.Path() / "zenity", fs::perms::owner_all | fs::perms::others_read |
                                               fs::perms::others_exec | fs::perms::group_read |
                                               fs::perms::group_exec);
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";
  const QStringList extra{"--ro-bind",
                          QString::fromStdString(stock.string()),
                          "/mnt/stocklib",
                          "--ro-bind",
                          QString::fromStdString(libraries.string()),
                          "/usr/lib/x86_64-linux-gnu",
                          "--ro-bind",
                          QString::fromStdString((given.Path() / "zenity").string()),
                          "/tmp/bin/zenity",
                          "--setenv",
                          "PATH",
                          "/tmp/bin:/usr/bin:/bin"};

  const ShowRun run =
      RunOnStockRoot(root, given.Path(), "/mnt/single/Holiday.exe", x.Display(), false, extra);

  EXPECT_EQ(run.ExitCode, 127) << run.Output;
  ASSERT_TRUE(fs::exists(shown)) << "no window; " << run.Output;
  const std::string window = vl::test::ReadFileBytes(shown);
  const auto said = run.Output.find("Extractor: Start.exe needs libraries that this computer lacks: ");
  EXPECT_NE(said, std::string::npos) << run.Output;
  for (const std::string& library : lacking) {
    EXPECT_NE(window.find(library), std::string::npos) << library << " in " << window;
    EXPECT_NE(run.Output.find(library, said == std::string::npos ? 0 : said), std::string::npos)
        << library << " in " << run.Output;
  }
  EXPECT_NE(window.find("Start.exe needs libraries that this computer lacks"), std::string::npos) << window;
  EXPECT_NE(window.find("Install them"), std::string::npos) << window;
  EXPECT_NE(window.find("HTML pages"), std::string::npos) << window;
  EXPECT_EQ(window.find("/proc/self/fd"), std::string::npos) << window;
  EXPECT_NE(window.find("\n--width="), std::string::npos) << window;
}

// The published replayer does a show's duties with the plugins the program folder's replayer loads
// from this computer's Qt: the show's own splash picture (JPEG) comes up, and the print dialog lists
// the computer's printers (CUPS) rather than only a PDF file.
TEST(PublishedReplayer, DoesTheShowsDutiesWithThePluginsOfTheProgramFolder) {
  if (std::string(VL_XVFB).empty()) GTEST_SKIP() << "Xvfb is needed";
  OpenFolder given;
  const fs::path show = given.Path() / "show";
  Publish(VL_BUNDLED_SHOW, {"--purpose", "1", "--to", QString::fromStdString(show.string())});
  AddOwnSplash(show);
  const fs::path home = MakeTempDir("home");
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";
  QStringList environment = DesktopEnvironment(x.Display(), QString::fromStdString(home.string()));
  if (const std::string leaks = vl::test::DesktopLeakOptions(); !leaks.empty())
    environment << QString::fromStdString("LSAN_OPTIONS=" + leaks);
  const QString project = QString::fromStdString((show / "AUTOSHOW.VLP").string());

  const ShowRun installed =
      RunShow("/usr/bin/env",
              QStringList{"-i"} + environment + QStringList{QString(VL_PROGRAM_FOLDER) + "/Start", project},
              "", x.Display(), true);
  const ShowRun published =
      RunShow("/usr/bin/env", QStringList{"-i"} + environment + QStringList{"./Start.exe"}, "", x.Display(),
              true, QString::fromStdString(show.string()));

  for (const ShowRun* run : {&installed, &published}) {
    SCOPED_TRACE(run == &installed ? "the program folder's Start" : "the published Start.exe");
    EXPECT_EQ(run->ExitCode, 0) << run->Output;
    EXPECT_TRUE(run->SawSplash) << "the show's own splash picture never came up";
    EXPECT_TRUE(run->SawPrintDialog) << "the print dialog never came up";
  }
  EXPECT_EQ(Joined(published.Plugins), Joined(installed.Plugins));
}

}  // namespace
