// The built replayer program, run as a child process on a show that loops for ever, is asked to stop
// by the system: it must end by itself, in order, with a clean exit.

#include <signal.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ShowFixtures.h"
#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace {

using namespace vl::test;

TEST(StartSignalTest, ALoopingShowEndsCleanlyWhenTheSystemAsksItToStop) {
  const auto show = MakeTempDir("show");
  WritePicture(show / "one.jpg", 320, 240);
  WritePicture(show / "two.bmp", 320, 240);
  ShowSpec spec;
  spec.Frames = {Frame("one.jpg", "Welcome"), Frame("two.bmp")};
  spec.Loop = true;
  const std::string project = WriteShow(show, spec);

  struct Case {
    const char* name;
    int signal;
  };
  const Case cases[] = {{"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}, {"SIGHUP", SIGHUP}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path tmp = MakeTempDir("tmp");
    QProcess replayer;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("SDL_AUDIODRIVER", "dummy");
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("VELLUMARK_APPDIR", QString::fromStdString(AppDir().string()));
    environment.insert("TMPDIR", QString::fromStdString(tmp.string()));
    replayer.setProcessEnvironment(environment);
    replayer.setWorkingDirectory(QString::fromStdString(show.string()));
    replayer.start(VL_START_PROGRAM, {QString::fromStdString(project), "38406NoSplash"});
    ASSERT_TRUE(replayer.waitForStarted(20000));
    const qint64 pid = replayer.processId();

    // Asked only once the program answers the signal itself (the default action would end it, but
    // not in order); a program that never does fails here.
    const auto readyBy = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (replayer.state() == QProcess::Running && !vl::test::CatchesSignal(pid, c.signal) &&
           std::chrono::steady_clock::now() < readyBy)
      replayer.waitForFinished(10);
    ASSERT_EQ(replayer.state(), QProcess::Running) << replayer.readAllStandardError().toStdString();
    ASSERT_TRUE(vl::test::CatchesSignal(pid, c.signal)) << "the replayer never took the signal";

    ASSERT_EQ(::kill(static_cast<pid_t>(pid), c.signal), 0);
    // A bound for a hang, not a speed figure: a loaded machine may still be preparing a slide.
    const bool ended = replayer.waitForFinished(30000);
    if (!ended) {
      replayer.kill();
      replayer.waitForFinished(10000);
    }
    ASSERT_TRUE(ended) << "the show still ran 30 s after the signal";
    EXPECT_EQ(replayer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(replayer.exitCode(), 0) << replayer.readAllStandardError().toStdString();
    // Nothing the run made in its temporary folder is left behind.
    EXPECT_TRUE(fs::is_empty(tmp)) << fs::directory_iterator(tmp)->path();
  }
}

}  // namespace
