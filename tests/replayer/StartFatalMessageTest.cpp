// The built replayer, given a show it cannot play, puts its message on the screen, waits there until a
// person answers it, and then ends as a failed run (exit code 1) whatever the message was, so that
// whoever started it (a script, the editor's preview) learns the show did not play.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReplayerEnvironment.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include "ScreenPerson.h"  // last

namespace fs = std::filesystem;

namespace {

using namespace vl::test;

std::string WriteProject(const std::string& text) {
  const fs::path file = MakeTempDir("show") / "AUTOSHOW.VLP";
  WriteFileBytes(file, text);
  return file.string();
}

TEST(StartFatalMessageTest, TheProgramEndsAsAFailedRunOnceItsFatalMessageIsAnswered) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty())
    GTEST_SKIP() << "Xvfb (package xvfb) is not installed";
  struct Case {
    const char* name;
    std::string project;
    // The message box's title, by its kind.
    const char* title;
  };
  const std::string settings = "[Settings]\nVersion=3\nUseClicks=1\n";
  const Case cases[] = {
      {"a show of no slides", WriteProject("[Nodes]\nCount=0\n\n" + settings), "Error"},
      {"a slide of a kind the replayer has no player for",
       WriteProject("[Nodes]\nCount=1\n\n[Nodes0]\nKind=4\n\n" + settings), "Information"},
      {"a frame too large to show",
       WriteProject("[Nodes]\nCount=1\n\n[Nodes0]\nKind=10\n\n" + settings +
                    "InheritFrameSize=0\nFrameWidth=100000\nFrameHeight=100000\n"),
       "Error"},
      {"a project file that is not there", (MakeTempDir("empty") / "AUTOSHOW.VLP").string(), "Error"},
  };

  VirtualDisplay display(24);
  ASSERT_FALSE(display.Name().isEmpty()) << "the virtual X server did not start";
  ScreenPerson person(display.Name());
  ASSERT_TRUE(person.Connected());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QProcess replayer;
    replayer.setProcessEnvironment(
        ReplayerEnvironment(display.Name(), QString::fromStdString(AppDir().string())));
    replayer.start(VL_START_PROGRAM, {QString::fromStdString(c.project), "38406NoSplash"});
    ASSERT_TRUE(replayer.waitForStarted(20000));

    // Bounds for a hang, not speed figures.
    ::Window message = 0;
    const auto shownBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (message == 0 && replayer.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < shownBy) {
      replayer.waitForFinished(20);
      message = person.WindowTitled(c.title);
    }
    const bool waited = message != 0 && replayer.state() == QProcess::Running;
    // Answered until it goes: a key typed before the box takes the keyboard is lost.
    const auto answeredBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (message != 0 && replayer.state() == QProcess::Running &&
           std::chrono::steady_clock::now() < answeredBy) {
      person.PressEnter(message);
      replayer.waitForFinished(200);
      message = person.WindowTitled(c.title);
    }
    const bool ended = replayer.state() == QProcess::NotRunning || replayer.waitForFinished(30000);
    if (!ended) {
      replayer.kill();
      replayer.waitForFinished(10000);
    }
    const std::string said = replayer.readAllStandardError().toStdString();
    EXPECT_TRUE(waited) << "no message \"" << c.title << "\" waited for an answer on the screen\n" << said;
    ASSERT_TRUE(ended) << "the replayer still ran after its message was answered";
    EXPECT_EQ(replayer.exitStatus(), QProcess::NormalExit) << said;
    EXPECT_EQ(replayer.exitCode(), 1) << said;
  }
}

}  // namespace
