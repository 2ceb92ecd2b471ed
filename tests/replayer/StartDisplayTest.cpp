// The built replayer on an X display it cannot draw on (a 256-colour one) refuses to start, saying
// which depth it needs, instead of playing the show on a black screen.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <string>

#include <gtest/gtest.h>

#include "ReplayerEnvironment.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

namespace {

using namespace vl::test;

TEST(StartDisplayTest, APaletteDisplayIsRefusedWithTheDepthTheReplayerNeeds) {
  if (QStandardPaths::findExecutable("Xvfb").isEmpty())
    GTEST_SKIP() << "Xvfb (package xvfb) is not installed";
  const auto show = MakeTempDir("show");
  WritePicture(show / "one.jpg", 320, 240);
  ShowSpec spec;
  spec.Frames = {Frame("one.jpg", "Welcome")};
  const std::string project = WriteShow(show, spec);

  VirtualDisplay display(8);
  ASSERT_FALSE(display.Name().isEmpty()) << "the virtual X server did not start";
  QProcess replayer;
  replayer.setProcessEnvironment(
      ReplayerEnvironment(display.Name(), QString::fromStdString(AppDir().string())));
  replayer.start(VL_START_PROGRAM, {QString::fromStdString(project), "38406NoSplash"});
  ASSERT_TRUE(replayer.waitForStarted(20000));
  // A bound for a hang (a show played unseen, or a message box no one can see), not a speed figure.
  const bool ended = replayer.waitForFinished(30000);
  if (!ended) {
    replayer.kill();
    replayer.waitForFinished(10000);
  }
  ASSERT_TRUE(ended) << "the replayer still ran on a display it cannot draw on";
  EXPECT_EQ(replayer.exitStatus(), QProcess::NormalExit);
  EXPECT_NE(replayer.exitCode(), 0);
  const std::string said = replayer.readAllStandardError().toStdString();
  EXPECT_NE(said.find("You do not have enough colors"), std::string::npos) << said;
  EXPECT_NE(said.find("16 bits per pixel"), std::string::npos) << said;
}

}  // namespace
