// A published show on a Linux desktop without Vellumark: the show folder and the single file each play
// the bundled show to its end inside a root file system that holds only the published files and what
// every desktop has (the build's list of host libraries, with their own dependencies, and the font
// configuration), made with bubblewrap around a private X server.

#include <signal.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

using vl::test::MakeTempDir;

constexpr int kShowSeconds = 150;

// The regular expressions of the host library list, one per line of the file the build writes.
std::vector<std::regex> HostLibraryPatterns() {
  std::vector<std::regex> patterns;
  std::ifstream in(VL_HOST_LIBRARIES_FILE);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) patterns.emplace_back(line);
  return patterns;
}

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

// The libraries `files` load, as the host's loader finds them (one ldd for all).
std::vector<fs::path> LoadedBy(const std::vector<fs::path>& files) {
  QStringList arguments;
  for (const fs::path& file : files) arguments << QString::fromStdString(file.string());
  std::string output;
  RunProgram("ldd", arguments, output);
  std::vector<fs::path> found;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    // "\tname => /path (address)" or "\t/path (address)"; headers name the file asked about.
    if (line.empty() || (line[0] != '\t' && line[0] != ' ')) continue;
    const auto arrow = line.find("=> /");
    std::string path = arrow != std::string::npos ? line.substr(arrow + 3) : line;
    path.erase(0, path.find_first_not_of(" \t"));
    if (path.empty() || path[0] != '/') continue;
    found.emplace_back(path.substr(0, path.find(' ')));
  }
  return found;
}

// Copies `file` (its content, links followed) to the same path below root.
void CopyIntoRoot(const fs::path& root, const fs::path& file) {
  const fs::path target = root / file.relative_path();
  if (fs::exists(target)) return;
  fs::create_directories(target.parent_path());
  fs::copy_file(file, target);
}

// A root file system with what every Linux desktop has: the listed libraries of this host with their
// own dependencies, the loader, and the font configuration with one font family.
fs::path DesktopRoot() {
  const fs::path root = MakeTempDir("root");
  for (const char* folder :
       {"usr/lib/x86_64-linux-gnu", "lib64", "etc", "tmp", "proc", "dev", "show", "single"})
    fs::create_directories(root / folder);
  fs::create_directory_symlink("usr/lib", root / "lib");
  const std::vector<std::regex> patterns = HostLibraryPatterns();
  std::vector<fs::path> listed;
  for (const fs::path folder : {"/usr/lib/x86_64-linux-gnu", "/lib/x86_64-linux-gnu"}) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
      const std::string name = entry.path().filename().string();
      if (name.find(".so.") == std::string::npos && name.size() > 3 && name.substr(name.size() - 3) != ".so")
        continue;
      for (const std::regex& pattern : patterns)
        if (std::regex_search(name, pattern) && fs::is_regular_file(entry.path())) {
          listed.push_back(entry.path());
          break;
        }
    }
  }
  // Each library once, however many names lead to it.
  std::set<fs::path> files;
  for (const fs::path& library : listed) files.insert(fs::canonical(library));
  std::vector<fs::path> closure = LoadedBy(std::vector<fs::path>(files.begin(), files.end()));
  closure.insert(closure.end(), listed.begin(), listed.end());
  for (const fs::path& file : std::set<fs::path>(closure.begin(), closure.end())) CopyIntoRoot(root, file);
  fs::copy("/etc/fonts", root / "etc/fonts", fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  for (const fs::path fonts : {"/usr/share/fonts/truetype/liberation2", "/usr/share/fonts/truetype/dejavu"})
    if (fs::is_directory(fonts)) {
      fs::create_directories(root / fonts.relative_path());
      fs::copy(fonts, root / fonts.relative_path(), fs::copy_options::recursive);
      break;
    }
  return root;
}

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

struct SandboxRun {
  int ExitCode = -1;
  std::string Output;
  // The replayer's library files (relative to the show) that were loaded while it ran.
  std::set<std::string> Loaded;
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

// Runs `program` (a path inside root) in a sandbox whose root is `root`, with the X server's socket
// and nothing else of this computer, until it ends by itself.
SandboxRun RunInSandbox(const fs::path& root, const std::string& program, int display) {
  const QString socket = QString("/tmp/.X11-unix/X%1").arg(display);
  const std::string folder = fs::path(program).parent_path().string();
  QStringList arguments;
  // This computer's part: the root file system given, a fresh /proc, /dev and /tmp, the X socket.
  arguments << "--bind" << QString::fromStdString(root.string()) << "/"
            << "--proc"
            << "/proc"
            << "--dev"
            << "/dev"
            << "--tmpfs"
            << "/tmp"
            << "--dir"
            << "/tmp/.X11-unix"
            << "--bind" << socket << socket;
  arguments << "--unshare-pid"
            << "--unshare-ipc"
            << "--die-with-parent"
            << "--clearenv";
  const std::vector<std::pair<const char*, QString>> environment = {
      {"DISPLAY", QString(":%1").arg(display)},
      {"SDL_AUDIODRIVER", "dummy"},
      {"HOME", "/tmp"},
      {"XDG_RUNTIME_DIR", "/tmp"},
      {"PATH", "/usr/bin:/bin"},
      // Qt names a library its platform plugin misses only when asked to.
      {"QT_DEBUG_PLUGINS", "1"}};
  for (const auto& [name, value] : environment) arguments << "--setenv" << name << value;
  // A sanitizer build's replayer keeps the settings the suite runs it with.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) arguments << "--setenv" << name << value;
  arguments << "--chdir" << QString::fromStdString(folder) << QString::fromStdString(program);
  QProcess sandbox;
  sandbox.setProcessChannelMode(QProcess::MergedChannels);
  sandbox.start(VL_BWRAP, arguments);
  SandboxRun run;
  if (!sandbox.waitForStarted(10000)) return run;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kShowSeconds);
  while (sandbox.state() == QProcess::Running && std::chrono::steady_clock::now() < deadline) {
    if (const pid_t replayer = DescendantNamed(static_cast<pid_t>(sandbox.processId()), "Start.exe")) {
      std::ifstream maps("/proc/" + std::to_string(replayer) + "/maps");
      for (std::string line; std::getline(maps, line);) {
        const auto at = line.find("/StartLibs/");
        if (at != std::string::npos) run.Loaded.insert(line.substr(at + 1));
      }
    }
    sandbox.waitForFinished(250);
  }
  if (sandbox.state() == QProcess::Running) {
    ::kill(static_cast<pid_t>(sandbox.processId()), SIGKILL);
    sandbox.waitForFinished(5000);
    run.Output = "the show did not end within " + std::to_string(kShowSeconds) + " s\n";
  } else if (sandbox.exitStatus() == QProcess::NormalExit) {
    run.ExitCode = sandbox.exitCode();
  }
  run.Output += sandbox.readAll().toStdString();
  return run;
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

class PortableShow : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::string(VL_BWRAP).empty() || std::string(VL_XVFB).empty())
      GTEST_SKIP() << "bubblewrap (bwrap) and Xvfb are needed";
    // bubblewrap needs mount namespaces: root, or user namespaces, and a container that allows them.
    std::string output;
    if (RunProgram(VL_BWRAP, {"--bind", "/", "/", "--proc", "/proc", "--dev", "/dev", "true"}, output) != 0)
      GTEST_SKIP() << "bubblewrap cannot make a sandbox here: " << output;
    root_ = DesktopRoot();
  }

  // Publishes the bundled show with the build's program folder; the tool's arguments follow.
  void Publish(const QStringList& arguments) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("VELLUMARK_APPDIR", VL_PROGRAM_FOLDER);
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    std::string output;
    ASSERT_EQ(RunProgram(VL_PUBLISH_PROGRAM, QStringList{VL_BUNDLED_SHOW} + arguments, output, environment),
              0)
        << output;
  }

  fs::path root_;
};

// Every file of the library folder below `show`, relative to it.
std::set<std::string> BundleFiles(const fs::path& show) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(show / "StartLibs"))
    if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), show).string());
  return files;
}

TEST_F(PortableShow, TheShowFolderPlaysToItsEndAndEveryLibraryItCarriesIsLoaded) {
  Publish({"--purpose", "1", "--to", QString::fromStdString((root_ / "show").string())});
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";

  const SandboxRun run = RunInSandbox(root_, "/show/Start.exe", x.Display());

  EXPECT_EQ(run.ExitCode, 0) << "missing: " << MissingLibraries(run.Output) << "\n" << run.Output;
  // Nothing travels that the replayer does not load.
  std::set<std::string> unused;
  for (const std::string& file : BundleFiles(root_ / "show"))
    if (!run.Loaded.count(file)) unused.insert(file);
  EXPECT_TRUE(unused.empty()) << "carried but never loaded: " << *unused.begin();
}

TEST_F(PortableShow, TheSingleFilePlaysToItsEnd) {
  const fs::path dest = MakeTempDir("single");
  Publish({"--purpose", "0", "--to", QString::fromStdString(dest.string()), "--single-file", "Holiday"});
  fs::copy_file(dest / "Holiday.exe", root_ / "single/Holiday.exe");
  fs::permissions(root_ / "single/Holiday.exe", fs::perms::owner_all);
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";

  const SandboxRun run = RunInSandbox(root_, "/single/Holiday.exe", x.Display());

  EXPECT_EQ(run.ExitCode, 0) << "missing: " << MissingLibraries(run.Output) << "\n" << run.Output;
}

// The sandbox holds nothing of this computer beyond the list: a library the bundle lacks is missed
// and named, whether the loader or Qt's platform plugin needs it.
TEST_F(PortableShow, ALibraryTheBundleLacksFailsTheShowAndIsNamed) {
  Publish({"--purpose", "1", "--to", QString::fromStdString((root_ / "show").string())});
  XServer x;
  ASSERT_GE(x.Display(), 0) << "Xvfb did not start";
  for (const char* library : {"libQt6Core.so.6", "libxcb-icccm.so.4"}) {
    SCOPED_TRACE(library);
    const fs::path file = root_ / "show/StartLibs" / library;
    const fs::path aside = root_ / "tmp" / library;
    ASSERT_TRUE(fs::exists(file));
    fs::rename(file, aside);

    const SandboxRun run = RunInSandbox(root_, "/show/Start.exe", x.Display());

    fs::rename(aside, file);
    EXPECT_NE(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(MissingLibraries(run.Output), library) << run.Output;
  }
}

}  // namespace
