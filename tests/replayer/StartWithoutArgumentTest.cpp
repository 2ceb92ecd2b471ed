// The built replayer started without an argument, as a double-click starts it, plays the show in its
// own folder. A show in the folder "ReplayerTestData" beside the program's folder comes first, but
// only while that folder and its show belong to the user or root: the folder above a show is often one
// that others may write, and a show another user put there is not the one the person started.

#include <QProcess>
#include <QStandardPaths>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ForeignLinks.h"
#include "ReplayerEnvironment.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "VirtualDisplay.h"

#include "ScreenPerson.h"  // last

namespace fs = std::filesystem;

namespace {

using namespace vl::test;

enum class Owner { User, Other };

struct Case {
  const char* name;
  Owner folder;
  Owner show;
  // The folder "ReplayerTestData" is the other user's link to a folder of theirs.
  bool linked;
  // The show in "ReplayerTestData" is played (else the one in the program's folder).
  bool testShowPlays;
};

void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

class StartWithoutArgument : public ::testing::TestWithParam<Case> {};

TEST_P(StartWithoutArgument, PlaysTheTestShowOnlyWhenItIsTheUsers) {
  const Case& c = GetParam();
  if (QStandardPaths::findExecutable("Xvfb").isEmpty())
    GTEST_SKIP() << "Xvfb (package xvfb) is not installed";
  if (const std::string skip = ForeignLinksSkipReason(); !skip.empty()) GTEST_SKIP() << skip;
  // A folder everyone may write, like /tmp, holding the program's folder with its show.
  const fs::path shared = MakeTempDir("shared") / "shows";
  MakeSharedFolder(shared);
  const fs::path program = shared / "program";
  fs::create_directories(program);
  WritePicture(program / "one.jpg", 320, 240);
  ShowSpec spec;
  spec.Frames = {Frame("one.jpg", "Welcome")};
  WriteShow(program, spec);
  // The test show has no slides: played, it says so and waits for an answer.
  const fs::path testData = shared / "ReplayerTestData";
  const fs::path testFolder = c.linked ? shared / "theirs" : testData;
  WriteFileBytes(testFolder / "AUTOSHOW.VLP", "[Nodes]\nCount=0\n\n[Settings]\nVersion=3\nUseClicks=1\n");
  if (c.show == Owner::Other) GiveTo(testFolder / "AUTOSHOW.VLP", kOtherUser);
  if (c.folder == Owner::Other) GiveTo(testFolder, kOtherUser);
  if (c.linked) PlantForeignLink(testFolder, testData);

  VirtualDisplay display(24);
  ASSERT_FALSE(display.Name().isEmpty()) << "the virtual X server did not start";
  ScreenPerson person(display.Name());
  ASSERT_TRUE(person.Connected());
  QProcess replayer;
  replayer.setProcessEnvironment(
      ReplayerEnvironment(display.Name(), QString::fromStdString(program.string())));
  replayer.start(VL_START_PROGRAM, {});
  ASSERT_TRUE(replayer.waitForStarted(20000));

  // Bounds for a hang, not speed figures: the program's show lasts a few seconds from splash to outro.
  bool told = false;
  const auto endBy = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (replayer.state() == QProcess::Running && std::chrono::steady_clock::now() < endBy) {
    replayer.waitForFinished(50);
    if (const ::Window message = person.WindowTitled("Error"); message != 0) {
      told = true;
      person.PressEnter(message);
    }
  }
  const bool ended = replayer.state() == QProcess::NotRunning;
  if (!ended) {
    replayer.kill();
    replayer.waitForFinished(10000);
  }
  const std::string said = replayer.readAllStandardError().toStdString();
  ASSERT_TRUE(ended) << "the replayer did not end\n" << said;
  EXPECT_EQ(told, c.testShowPlays) << (told ? "the test show was played" : "the test show was not played");
  EXPECT_EQ(replayer.exitCode(), c.testShowPlays ? 1 : 0) << said;
}

INSTANTIATE_TEST_SUITE_P(
    Owners, StartWithoutArgument,
    ::testing::Values(Case{"TheUsersOwn", Owner::User, Owner::User, false, true},
                      Case{"AnotherUsersFolder", Owner::Other, Owner::Other, false, false},
                      Case{"AnotherUsersShowInTheUsersFolder", Owner::User, Owner::Other, false, false},
                      Case{"AnotherUsersLinkToTheirFolder", Owner::Other, Owner::Other, true, false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
