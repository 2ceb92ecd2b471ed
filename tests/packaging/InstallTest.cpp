// The installation from this build into a temporary prefix: the installed programs run from there as
// a user starts them (by their links in bin/, with no program folder named), find their own folder,
// and leave the installed tree exactly as it was installed, although the test may write anywhere in
// it (as root may).

#include <signal.h>
#include <sys/stat.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

using namespace vl::test;

// What marks a change of an entry: kind, mode, size and modification time.
std::string Stamp(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "gone";
  std::ostringstream out;
  out << std::oct << info.st_mode << std::dec << ' ' << info.st_size << ' ' << info.st_mtim.tv_sec << '.'
      << info.st_mtim.tv_nsec;
  return out.str();
}

// Every entry below root (root itself included) with its stamp; links are not followed.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries{{".", Stamp(root)}};
  for (const auto& entry : fs::recursive_directory_iterator(root))
    entries[fs::relative(entry.path(), root).string()] = Stamp(entry.path());
  return entries;
}

std::string Differences(const std::map<std::string, std::string>& before,
                        const std::map<std::string, std::string>& after) {
  std::string text;
  for (const auto& [name, stamp] : after) {
    const auto old = before.find(name);
    if (old == before.end())
      text += "new: " + name + "\n";
    else if (old->second != stamp)
      text += "changed: " + name + "\n";
  }
  for (const auto& [name, stamp] : before)
    if (!after.count(name)) text += "removed: " + name + "\n";
  return text;
}

// The environment of a user's session: the sandbox's HOME and XDG folders, no program folder named.
QProcessEnvironment UserEnvironment() {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("VELLUMARK_APPDIR");
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  environment.insert("SDL_AUDIODRIVER", "dummy");
  return environment;
}

// Runs program with arguments to its end; the exit code, or -1 when it did not end normally.
int RunToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment,
             std::string* output = nullptr) {
  QProcess process;
  process.setProcessEnvironment(environment);
  process.setProcessChannelMode(QProcess::MergedChannels);
  process.start(program, arguments);
  const bool ended = process.waitForFinished(90000);
  if (output) *output = process.readAll().toStdString();
  if (!ended || process.exitStatus() != QProcess::NormalExit) return -1;
  return process.exitCode();
}

// Waits while process runs until ready holds; whether it did.
bool WaitWhileRunning(QProcess& process, const std::function<bool()>& ready, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!ready()) {
    if (process.state() != QProcess::Running || std::chrono::steady_clock::now() > deadline) return false;
    process.waitForFinished(20);
  }
  return process.state() == QProcess::Running;
}

// Whether process pid holds file open.
bool HoldsOpen(qint64 pid, const fs::path& file) {
  std::error_code error;
  for (const auto& fd : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", error)) {
    std::error_code linkError;
    if (fs::read_symlink(fd.path(), linkError) == file) return true;
  }
  return false;
}

// Asks a running program to stop as the system does, and waits for its end.
void Stop(QProcess& process) {
  ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
  if (!process.waitForFinished(10000)) {
    process.kill();
    process.waitForFinished(10000);
  }
}

// The pages and pictures the help's contents page reaches by its links, page by page, relative to
// the help folder; links that leave the help (a web address, mail) are not followed.
std::set<std::string> HelpFilesReached(const fs::path& helpFolder) {
  static const std::regex link(R"re((?:href|src)\s*=\s*"([^"#?]+)[^"]*")re", std::regex::icase);
  std::set<std::string> reached{"index.html"};
  std::vector<std::string> pages{"index.html"};
  while (!pages.empty()) {
    const fs::path page = pages.back();
    pages.pop_back();
    const std::string text = fs::is_regular_file(helpFolder / page) ? ReadFileBytes(helpFolder / page) : "";
    for (std::sregex_iterator it(text.begin(), text.end(), link), end; it != end; ++it) {
      const std::string target = (*it)[1].str();
      if (target.find(':') != std::string::npos) continue;
      const std::string name = (page.parent_path() / target).lexically_normal().generic_string();
      if (!reached.insert(name).second) continue;
      if (fs::path(name).extension() == ".html") pages.push_back(name);
    }
  }
  return reached;
}

class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    prefix_ = MakeTempDir("prefix");
    std::string output;
    ASSERT_EQ(
        RunToEnd(VL_CMAKE_COMMAND, {"--install", VL_BUILD_DIR, "--prefix", QString::fromStdString(prefix_)},
                 QProcessEnvironment::systemEnvironment(), &output),
        0)
        << output;
    programFolder_ = prefix_ / VL_INSTALL_PROGRAM_DIR;
    installed_ = Snapshot(prefix_);
  }

  fs::path prefix_, programFolder_;
  std::map<std::string, std::string> installed_;
};

TEST_F(Installed, HoldsTheProgramFolderTheProgramsAndTheDesktopEntry) {
  for (const char* program : {"Vellumark", "Start"}) {
    SCOPED_TRACE(program);
    EXPECT_TRUE(fs::is_symlink(prefix_ / "bin" / program));
    EXPECT_EQ(fs::canonical(prefix_ / "bin" / program), fs::canonical(programFolder_ / program));
  }
  for (const char* file :
       {"Installed.txt", "Elements/Start.exe", "Elements/Extractor.exe", "Elements/Next.GIF",
        "MenuThumbsLayoutTemplates/Caption.html", "Help/index.html", "Demos/About Vellumark/Sample.VLP"}) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(fs::is_regular_file(programFolder_ / file));
  }
  // The desktop entry starts the program its Exec line names, and shows the icon it names.
  const std::string entry = ReadFileBytes(prefix_ / "share/applications/com.kestro.vellumark.desktop");
  EXPECT_NE(entry.find("\nExec=Vellumark\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nIcon=com.kestro.vellumark\n"), std::string::npos) << entry;
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/icons/hicolor/scalable/apps/com.kestro.vellumark.svg"));
  EXPECT_TRUE(fs::is_regular_file(prefix_ / "share/metainfo/com.kestro.vellumark.metainfo.xml"));
}

// F1 opens the installed contents page; every topic, the style sheet and each picture it leads to is
// there beside it.
TEST_F(Installed, TheHelpHoldsEveryPageAndPictureItsContentsLinks) {
  const fs::path help = programFolder_ / "Help";
  const std::set<std::string> reached = HelpFilesReached(help);
  EXPECT_GT(reached.size(), 10u) << "the contents page leads to its topics";
  for (const std::string& file : reached) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(fs::is_regular_file(help / file));
  }
}

TEST_F(Installed, TheEditorComesUpAndWritesOnlyBelowTheUsersFolders) {
  const fs::path data = fs::path(std::getenv("XDG_DATA_HOME")) / "Vellumark";
  QProcess editor;
  editor.setProcessEnvironment(UserEnvironment());
  editor.setProcessChannelMode(QProcess::MergedChannels);
  editor.setWorkingDirectory(QString::fromStdString(MakeTempDir("cwd").string()));
  editor.start(QString::fromStdString((prefix_ / "bin/Vellumark").string()), {});
  ASSERT_TRUE(editor.waitForStarted(20000));
  // The main window is up once its browsers made the repository; the data folder comes before.
  const bool up = WaitWhileRunning(
      editor, [&] { return fs::is_directory(data / "Data") && fs::is_directory(data / "Repository"); }, 60);
  Stop(editor);
  ASSERT_TRUE(up) << editor.readAll().toStdString();

  EXPECT_EQ(Differences(installed_, Snapshot(prefix_)), "");
}

TEST_F(Installed, TheReplayerPlaysThePublishedBundledShow) {
  const fs::path show = MakeTempDir("show");
  QProcessEnvironment publishing = UserEnvironment();
  publishing.insert("VELLUMARK_APPDIR", QString::fromStdString(programFolder_.string()));
  std::string output;
  ASSERT_EQ(
      RunToEnd(VL_PUBLISH_PROGRAM, {VL_BUNDLED_SHOW, "--purpose", "0", "--to", QString::fromStdString(show)},
               publishing, &output),
      0)
      << output;

  QProcess replayer;
  replayer.setProcessEnvironment(UserEnvironment());
  replayer.setProcessChannelMode(QProcess::MergedChannels);
  replayer.setWorkingDirectory(QString::fromStdString(show.string()));
  replayer.start(QString::fromStdString((prefix_ / "bin/Start").string()),
                 {QString::fromStdString((show / "AUTOSHOW.VLP").string()), "38406NoSplash"});
  ASSERT_TRUE(replayer.waitForStarted(20000));
  // The show opens with its music, which plays on while the frames follow.
  const bool playing = WaitWhileRunning(
      replayer, [&] { return HoldsOpen(replayer.processId(), show / "Audio_001.WAV"); }, 60);
  Stop(replayer);
  ASSERT_TRUE(playing) << replayer.readAll().toStdString();
  EXPECT_EQ(replayer.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(replayer.exitCode(), 0) << replayer.readAll().toStdString();

  EXPECT_EQ(Differences(installed_, Snapshot(prefix_)), "");
}

}  // namespace
