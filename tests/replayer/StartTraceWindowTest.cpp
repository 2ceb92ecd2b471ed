// The built replayer's trace window, opened with Ctrl+T during a full-screen show on a desktop with a
// window manager (openbox), comes up above the show, where the person who asked for it sees it.

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReplayerEnvironment.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include "ScreenPerson.h"  // last

namespace {

using namespace vl::test;

TEST(StartTraceWindowTest, CtrlTOpensTheTraceWindowAboveTheFullScreenShow) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty() || QStandardPaths::findExecutable("openbox").isEmpty())
    GTEST_SKIP() << "Xvfb (package xvfb) and openbox (package openbox) are needed";
  const auto show = MakeTempDir("show");
  WritePicture(show / "one.jpg", 320, 240);
  ShowSpec spec;
  spec.Frames = {Frame("one.jpg", "Welcome")};
  spec.UseTimeOut = false;  // the slide stands until the test ends the show
  const std::string project = WriteShow(show, spec);

  VirtualDisplay display(24, /*managed=*/true);
  ASSERT_TRUE(display.Managed()) << "no virtual X server with openbox managing it";
  ScreenPerson person(display.Name());
  ASSERT_TRUE(person.Connected());
  QProcess replayer;
  replayer.setProcessEnvironment(
      ReplayerEnvironment(display.Name(), QString::fromStdString(AppDir().string())));
  replayer.start(VL_START_PROGRAM, {QString::fromStdString(project), "38406NoSplash"});
  ASSERT_TRUE(replayer.waitForStarted(20000));

  // The windows from the bottom of the screen to its top, by title: the show's and the trace's.
  const auto titles = [&] {
    std::vector<std::string> seen;
    for (const ::Window window : person.ManagedBottomToTop()) seen.push_back(person.Title(window));
    return seen;
  };
  const auto showWindow = [&]() -> ::Window {
    for (const ::Window window : person.ManagedBottomToTop())
      if (person.Title(window) != "TraceForm") return window;
    return 0;
  };
  const auto traceShown = [&] {
    const std::vector<std::string> seen = titles();
    return std::find(seen.begin(), seen.end(), "TraceForm") != seen.end();
  };
  // Bounds for a hang, not speed figures. Ctrl+T is typed until the window comes: keys typed before
  // the show's window takes the keyboard are lost.
  const auto shownBy = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!traceShown() && replayer.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < shownBy) {
    if (const ::Window window = showWindow(); window != 0) person.Type(window, XK_t, /*control=*/true);
    replayer.waitForFinished(100);
  }
  ASSERT_TRUE(traceShown()) << "Ctrl+T brought no trace window\n"
                            << replayer.readAllStandardError().toStdString();
  // The window manager has placed it once the replayer has answered everything it was sent.
  const std::vector<std::string> seen = titles();
  replayer.terminate();
  const bool ended = replayer.waitForFinished(30000);
  if (!ended) {
    replayer.kill();
    replayer.waitForFinished(10000);
  }
  ASSERT_EQ(seen.size(), 2u) << testing::PrintToString(seen);
  EXPECT_EQ(seen.back(), "TraceForm") << "from the bottom up: " << testing::PrintToString(seen);
}

}  // namespace
