// Whole shows played in this process, offscreen, with the real players: each test runs under a
// watchdog that fails it instead of letting it hang.

#include <sys/stat.h>
#include <QApplication>
#include <QKeyEvent>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "ScriptedDialogService.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "replayer/StartUp_VLV.h"
#include "replayer/players/PrepareThread_VLV.h"
#include "replayer/players/ShowPlayerFactory.h"
#include "replayer/ui/MainF_VLV.h"

namespace {

using namespace vl::test;

// Ends the process with a failure when the test is still running after the time.
class Watchdog {
 public:
  explicit Watchdog(std::chrono::seconds limit) {
    thread_ = std::thread([this, limit] {
      std::unique_lock lock(mutex_);
      if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
        std::fprintf(stderr, "Watchdog: the show did not end within %d s\n", static_cast<int>(limit.count()));
        std::fflush(stderr);
        std::_Exit(3);
      }
    });
  }
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    cv_.notify_all();
    thread_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool done_ = false;
  std::thread thread_;
};

std::unique_ptr<TMainForm> StartShow(const std::vector<std::string>& args) {
  const vl::TReplayerStart start = vl::ChooseReplayerStart(args, AppDir().string(), SandboxDir().string());
  EXPECT_TRUE(start.Error.empty()) << start.Error;
  vl::SetReplayerProjectFile(start.ProjectFile);
  auto form = std::make_unique<TMainForm>(start.ProjectFile, start.ShowSplash,
                                          std::make_unique<TShowPlayerFactory>());
  form->show();
  return form;
}

bool TraceHas(const TMainForm& form, const std::string& line) {
  for (const auto& l : form.TraceLines())
    if (l == line) return true;
  return false;
}

TEST(ShowRunTest, AThreeFrameShowWithoutSplashPlaysToItsEndByItself) {
  Watchdog watchdog(std::chrono::seconds(40));
  ScopedScriptedDialogs dialogs;
  const auto folder = MakeTempDir("show");
  WritePicture(folder / "pic0.jpg", 640, 480);
  WritePicture(folder / "pic1.bmp", 300, 200);
  // A published folder whose names were lower-cased still finds its pictures.
  WritePicture(folder / "pic2.jpg", 1000, 700);
  ShowSpec spec;
  spec.Frames = {Frame("pic0.jpg", "Welcome"), Frame("pic1.bmp"), Frame("PIC2.JPG")};
  const std::string file = WriteShow(folder, spec);
  auto form = StartShow({file, "38406NoSplash"});
  auto& c = form->Controller();
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(ServeUntil([&] { return c.State == TShowController::stShowing; }));
  ASSERT_TRUE(ServeUntil([&] { return !form->isVisible(); }));
  const auto took = std::chrono::steady_clock::now() - started;
  // Three slides of one second each.
  EXPECT_GE(took, std::chrono::milliseconds(2900));
  EXPECT_FALSE(c.ExceptionShown);
  EXPECT_EQ(c.Ring()->Current, 2);
  for (const char* line : {"StartPreload #0", "StartPreload #1", "StartPreload #2"})
    EXPECT_TRUE(TraceHas(*form, line)) << line;
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(c.Ring()->Items(i)->Prepared || c.Ring()->Items(i)->StopTick != 0) << i;
  form.reset();
  EXPECT_EQ(PrepareThreadCount().load(), 0);
}

TEST(ShowRunTest, AFailedPreparationEndsTheShowWithItsMessage) {
  struct Case {
    const char* name;
    const char* picture;
    std::string bytes;
    const char* mentions;
  };
  const Case cases[] = {
      {"undecodable", "broken.jpg", std::string(200, 'x'), "broken.jpg"},
      {"not a picture the replayer reads", "pic.png", "PNG", "Unknown file extension: .png"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    Watchdog watchdog(std::chrono::seconds(30));
    ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    const auto folder = MakeTempDir("broken");
    WriteFileBytes(folder / tc.picture, tc.bytes);
    ShowSpec spec;
    spec.Frames = {Frame(tc.picture)};
    auto form = StartShow({WriteShow(folder, spec), "38406NoSplash"});
    ASSERT_TRUE(ServeUntil([&] { return form->Controller().Terminating; }));
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    const std::string text = dialogs->MessageTexts()[0];
    EXPECT_NE(text.find("There was an problem with the"), std::string::npos) << text;
    EXPECT_NE(text.find(tc.mentions), std::string::npos) << text;
    EXPECT_TRUE(form->Controller().ExceptionShown);
    form.reset();
    EXPECT_EQ(PrepareThreadCount().load(), 0);
  }
}

TEST(ShowRunTest, TheProgramsExitCodeSaysWhetherTheShowEndedOrFailed) {
  struct Case {
    const char* name;
    bool broken;  // the only slide's picture cannot be read: the fatal message, then the end
  };
  for (const Case& tc : {Case{"played to its end", false}, Case{"ended by a fatal error", true}}) {
    SCOPED_TRACE(tc.name);
    Watchdog watchdog(std::chrono::seconds(30));
    ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    const auto folder = MakeTempDir("exit");
    if (tc.broken)
      WriteFileBytes(folder / "pic.jpg", std::string(200, 'x'));
    else
      WritePicture(folder / "pic.jpg", 320, 240);
    ShowSpec spec;
    spec.Frames = {Frame("pic.jpg")};
    auto form = StartShow({WriteShow(folder, spec), "38406NoSplash"});
    // The program's own loop, as its main runs it: what it returns is the program's exit code.
    const int code = QApplication::exec();
    EXPECT_EQ(form->Controller().ExceptionShown, tc.broken);
    EXPECT_EQ(dialogs->MessageTexts().size(), tc.broken ? 1u : 0u);
    if (tc.broken)
      EXPECT_NE(code, 0);
    else
      EXPECT_EQ(code, 0);
    form.reset();
  }
}

TEST(ShowRunTest, PicturesThatHoldNoPictureShowWhyAndTheShowGoesOn) {
  Watchdog watchdog(std::chrono::seconds(40));
  ScopedScriptedDialogs dialogs;
  const auto folder = MakeTempDir("show");
  WriteFileBytes(folder / "readme", "not a picture\n");
  ASSERT_EQ(::mkfifo((folder / "pipe.jpg").c_str(), 0600), 0);
  std::filesystem::create_directory(folder / "folder.bmp");
  ShowSpec spec;
  spec.Frames = {Frame("readme"), Frame("/etc/passwd"), Frame("pipe.jpg"), Frame("folder.bmp"),
                 Frame("/dev/null")};
  spec.ShrinkToFit = true;  // pictures named .jpg take the way of the scaled JPEG decoding
  auto form = StartShow({WriteShow(folder, spec), "38406NoSplash"});
  auto& c = form->Controller();
  ASSERT_TRUE(ServeUntil([&] { return !form->isVisible(); }));
  EXPECT_FALSE(c.ExceptionShown);
  EXPECT_TRUE(dialogs->MessageTexts().empty()) << dialogs->MessageTexts()[0];
  EXPECT_EQ(c.Ring()->Current, 4);
  form.reset();
  EXPECT_EQ(PrepareThreadCount().load(), 0);
}

TEST(ShowRunTest, ClosingTheWindowWhilePreparingIsSafe) {
  Watchdog watchdog(std::chrono::seconds(40));
  ScopedScriptedDialogs dialogs;
  const auto folder = MakeTempDir("large");
  WritePicture(folder / "large.jpg", 5000, 3500);
  ShowSpec spec;
  spec.Frames = {Frame("large.jpg"), Frame("large.jpg")};
  const std::string file = WriteShow(folder, spec);
  for (int closeAfterMs : {0, 30, 120}) {
    SCOPED_TRACE(closeAfterMs);
    auto form = StartShow({file, "38406NoSplash"});
    ASSERT_TRUE(ServeUntil([&] { return form->Controller().Loaded && form->Controller().Preloading; }));
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(closeAfterMs);
    ServeUntil([&] { return std::chrono::steady_clock::now() >= until; });
    form->close();
    EXPECT_FALSE(form->isVisible());
    form.reset();
    EXPECT_EQ(PrepareThreadCount().load(), 0);
    // Nothing the worker left behind runs later.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
}

// A slide that stands with nothing to do lets the program sleep: the show's idle passes come when
// its time-out falls due or input arrives, not a hundred times a second; and either still moves on.
TEST(ShowRunTest, AStandingSlideSleepsUntilItsTimeOutOrTheUsersKey) {
  struct Case {
    const char* what;
    bool useTimeOut;
  };
  for (const Case& c : {Case{"time-out", true}, Case{"key", false}}) {
    SCOPED_TRACE(c.what);
    Watchdog watchdog(std::chrono::seconds(40));
    ScopedScriptedDialogs dialogs;
    const auto folder = MakeTempDir("stand");
    WritePicture(folder / "pic0.jpg", 320, 240);
    WritePicture(folder / "pic1.jpg", 320, 240);
    ShowSpec spec;
    spec.Frames = {Frame("pic0.jpg"), Frame("pic1.jpg")};
    spec.TimeOutSecs = 1;
    spec.UseTimeOut = c.useTimeOut;
    auto form = StartShow({WriteShow(folder, spec), "38406NoSplash"});
    auto& show = form->Controller();
    // The first slide stands once the second one is prepared and nothing waits.
    ASSERT_TRUE(ServeUntil([&] {
      return show.State == TShowController::stShowing && show.Ring()->Current == 0 && !show.Preloading &&
             show.PendingCommand == TShowController::cmdNone && show.Ring()->Items(1)->Prepared;
    }));
    const long standing = form->Pump().Passes();
    if (!c.useTimeOut) {
      // Half a second of standing, then the user's key.
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
      ServeUntil([&] { return std::chrono::steady_clock::now() >= until; });
      EXPECT_EQ(show.Ring()->Current, 0);
      QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
      QApplication::sendEvent(form.get(), &right);
    }
    ASSERT_TRUE(ServeUntil([&] { return show.Ring()->Current == 1; }));
    // Ticking every 10 ms, the standing slide took 50 passes and more.
    EXPECT_LE(form->Pump().Passes() - standing, 6);
    EXPECT_FALSE(show.ExceptionShown);
  }
}

}  // namespace
