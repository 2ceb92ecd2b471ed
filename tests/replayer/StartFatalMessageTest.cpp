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

#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

// Last: Xlib's macros (None, Bool, KeyPress) would clash with the names above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace fs = std::filesystem;

namespace {

using namespace vl::test;

// This test's own connection to the X server: the windows a person sees, and their keys (XTEST).
class Person {
 public:
  explicit Person(const QString& display) : display_(XOpenDisplay(display.toLocal8Bit().constData())) {}
  ~Person() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  Person(const Person&) = delete;
  Person& operator=(const Person&) = delete;
  bool Connected() const { return display_ != nullptr; }

  // The window on the screen with this title, or 0.
  ::Window WindowTitled(const std::string& wanted) const {
    ::Window found = 0, rootWindow = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &rootWindow, &parent, &children, &count) == 0)
      return 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
      XWindowAttributes attributes;
      if (XGetWindowAttributes(display_, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
        continue;
      char* title = nullptr;
      if (XFetchName(display_, children[i], &title) != 0 && title != nullptr && wanted == title)
        found = children[i];
      if (title != nullptr) XFree(title);
    }
    if (children != nullptr) XFree(children);
    return found;
  }
  // Enter, typed into `window`.
  void PressEnter(::Window window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    const KeyCode code = XKeysymToKeycode(display_, XK_Return);
    XTestFakeKeyEvent(display_, code, True, CurrentTime);
    XTestFakeKeyEvent(display_, code, False, CurrentTime);
    XSync(display_, False);
  }

 private:
  Display* display_;
};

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
  Person person(display.Name());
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
