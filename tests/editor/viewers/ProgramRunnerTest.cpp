// The runner starts a program with its arguments as given and waits for it: meanwhile the editor's
// windows repaint but take no input; a program that cannot start reports its failure.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "platform/widgets/IdlePump.h"
#include "platform/widgets/ProgramRunner.h"

namespace {

namespace fs = std::filesystem;

class Probe : public QWidget {
 public:
  int Keys = 0;
  int Clicks = 0;
  int Paints = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++Keys; }
  void mousePressEvent(QMouseEvent*) override { ++Clicks; }
  void paintEvent(QPaintEvent*) override { ++Paints; }
};

void SendKey(QWidget* w) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
  QApplication::sendEvent(w, &press);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
    lines.push_back(text.substr(start, nl - start));
  return lines;
}

TEST(ProgramRunner, WaitsWhileWindowsRepaintAndTakeNoInput) {
  const fs::path dir = vl::test::MakeTempDir("runner");
  const fs::path record = dir / "argv.txt";
  const fs::path release = dir / "release";
  ASSERT_EQ(::mkfifo(release.c_str(), 0600), 0);

  Probe probe;
  probe.resize(120, 80);
  probe.show();
  ASSERT_TRUE(vl::test::ServeUntil([&] { return probe.Paints > 0; }));

  // Arguments with blanks, quotes, a long path and an empty one reach the program as they are.
  const std::string longArg = "/" + std::string(300, 'x') + "/AUTOSHOW.VLP";
  const std::vector<std::string> passed = {"two words", "quote\"d 'both'", longArg, "", "38406NoSplash"};
  vl::ProgramRunner runner;
  runner.Program = VL_FAKE_PROGRAM;
  runner.Arguments = {record.string(), release.string()};
  runner.Arguments.insert(runner.Arguments.end(), passed.begin(), passed.end());

  bool waiting = false, modal = false, started = false, repainted = false;
  QTimer::singleShot(0, [&] {
    waiting = vl::ProgramRunner::Waiting();
    modal = vl::ModalDepth() > 0;
    started = vl::test::ServeUntil([&] { return fs::exists(record); });
    SendKey(&probe);
    QCoreApplication::postEvent(&probe, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, "b"));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), probe.mapToGlobal(QPointF(5, 5)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&probe, &click);
    const int paints = probe.Paints;
    probe.update();
    repainted = vl::test::ServeUntil([&] { return probe.Paints > paints; });
    const int fd = ::open(release.c_str(), O_WRONLY);
    if (fd >= 0) ::close(fd);
  });

  ASSERT_TRUE(runner.Run());
  EXPECT_EQ(runner.ExitCode(), 7);
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(modal);
  EXPECT_TRUE(started);
  EXPECT_TRUE(repainted);
  EXPECT_EQ(probe.Keys, 0);
  EXPECT_EQ(probe.Clicks, 0);
  EXPECT_EQ(Lines(vl::test::ReadFileBytes(record)), passed);

  // Once the program has ended, input reaches the windows again.
  EXPECT_FALSE(vl::ProgramRunner::Waiting());
  SendKey(&probe);
  EXPECT_EQ(probe.Keys, 1);
}

TEST(ProgramRunner, ProgramThatCannotStartReportsTheFailure) {
  const fs::path missing = vl::test::MakeTempDir("runner") / "Elements" / "Start";
  {
    vl::ProgramRunner runner;
    runner.Program = missing.string();
    int failures = 0;
    runner.OnFail = [&] { ++failures; };
    EXPECT_FALSE(runner.Run());
    EXPECT_EQ(failures, 1);
  }
  {
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    vl::ProgramRunner runner;
    runner.Program = missing.string();
    EXPECT_FALSE(runner.Run());
    EXPECT_EQ(dialogs->MessageTexts(), std::vector<std::string>{"Failed to run external program"});
  }
}

// The system asks the editor to stop while it waits for a started program that would never end by
// itself: the program is ended, the waiting call returns, and nothing new starts until the stop is
// taken back.
TEST(ProgramRunner, AStopEndsTheProgramWaitedForAndStartsNoOther) {
  const fs::path dir = vl::test::MakeTempDir("runner");
  const fs::path record = dir / "argv.txt";
  const fs::path never = dir / "never";
  ASSERT_EQ(::mkfifo(never.c_str(), 0600), 0);
  vl::ProgramRunner runner;
  runner.Program = VL_FAKE_PROGRAM;
  runner.Arguments = {record.string(), never.string()};
  bool started = false;
  QTimer::singleShot(0, [&] {
    started = vl::test::ServeUntil([&] { return fs::exists(record); });
    vl::ProgramRunner::SetStopping(true);
  });

  EXPECT_TRUE(runner.Run());
  EXPECT_TRUE(started);
  EXPECT_EQ(runner.ExitCode(), -1);  // ended by the stop, not by itself
  EXPECT_FALSE(vl::ProgramRunner::Waiting());

  vl::ProgramRunner next;
  next.Program = VL_FAKE_PROGRAM;
  next.Arguments = {(dir / "next.txt").string(), never.string()};
  int failures = 0;
  next.OnFail = [&] { ++failures; };
  EXPECT_FALSE(next.Run());
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(fs::exists(dir / "next.txt"));
  vl::ProgramRunner::SetStopping(false);
}

}  // namespace
