/*
 * Runs whole shows through the replayer's main window. WriteShow writes a small show file with the
 * given node kinds, a TMainForm is built on it and shown, and each test waits with ServeUntil for
 * the controller state it expects before pressing keys or clicking. Shows that cannot play are
 * checked through scripted dialogs: the answers are queued in order beforehand, and the message
 * texts recorded must name the problem while the controller ends up Terminating and not Loaded.
 */
#include "replayer/ui/MainF_VLV.h"

#include <QApplication>
#include <QKeyEvent>
#include <chrono>
#include <functional>

#include <gtest/gtest.h>

#include "DamagedProjects.h"
#include "ScriptedDialogService.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "replayer/StartUp_VLV.h"

namespace {

using vl::test::ServeUntil;

std::string WriteShow(const std::vector<int>& kinds) {
  // An INI-style show: a node count, one "NodesN" section per kind, then settings. For {10, 10}
  // the sections are Nodes0 and Nodes1, and the file is AUTOSHOW.VLP in a new temporary folder.
  std::string text = "[Nodes]\nCount=" + std::to_string(kinds.size()) + "\n\n";
  for (std::size_t i = 0; i < kinds.size(); ++i)
    text += "[Nodes" + std::to_string(i) + "]\nKind=" + std::to_string(kinds[i]) + "\n\n";
  text += "[Settings]\nVersion=3\nUseClicks=1\n";
  const auto file = vl::test::MakeTempDir("show") / "AUTOSHOW.VLP";
  vl::test::WriteFileBytes(file, text);
  return file.string();
}

void Press(QWidget& w, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  // Sends only the key press, synchronously; no release event follows.
  QApplication::sendEvent(&w, &press);
}

TEST(MainFormTest, AShowWithoutSplashRunsToItsEndUnderTheKeys) {
  const std::string file = WriteShow({10, 10, 10});
  vl::SetReplayerProjectFile(file);
  TMainForm form(file, false);
  form.show();
  auto& c = form.Controller();
  // Keys are sent only once preloading has finished, so each press moves the ring by one slide.
  ASSERT_TRUE(ServeUntil([&] { return c.State == TShowController::stShowing && !c.Preloading; }));
  EXPECT_FALSE(form.AudioOnly());
  EXPECT_EQ(c.Ring()->Current, 0);
  for (int expected : {1, 2}) {
    Press(form, Qt::Key_Right);
    ASSERT_TRUE(ServeUntil([&] { return c.Ring()->Current == expected; }));
  }
  // Going past the third and last slide closes the window while the state is still stShowing.
  Press(form, Qt::Key_Right);
  ASSERT_TRUE(ServeUntil([&] { return !form.isVisible(); }));  // without splash: no outro, the window closes
  EXPECT_EQ(c.State, TShowController::stShowing);
}

TEST(MainFormTest, ShowsThatCannotPlayEndWithTheirMessage) {
  struct Case {
    std::vector<int> kinds;
    const char* message;
  };
  const Case cases[] = {
      {{}, "The slide show has no slides.  Terminating program."},
      {{4}, "Illegal nodetype"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    const std::string file = WriteShow(c.kinds);
    TMainForm form(file, true);
    form.show();
    ASSERT_TRUE(ServeUntil([&] { return form.Controller().Terminating; }));
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    EXPECT_NE(dialogs->MessageTexts()[0].find(c.message), std::string::npos);
    EXPECT_FALSE(form.Controller().Loaded);
  }
}

TEST(MainFormTest, ShowsWithDamagedFrameSizesEndWithTheShowFilesProblem) {
  const char* const settings[] = {
      "InheritFrameSize=0\nFrameWidth=100000\nFrameHeight=100000\n",
      "InheritFrameSize=0\nFrameWidth=-800\nFrameHeight=600\n",
  };
  for (const char* sizes : settings) {
    SCOPED_TRACE(sizes);
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    const auto file = vl::test::MakeTempDir("show") / "AUTOSHOW.VLP";
    vl::test::WriteFileBytes(
        file, std::string("[Nodes]\nCount=1\n\n[Nodes0]\nKind=10\n\n[Settings]\nVersion=3\n") + sizes);
    TMainForm form(file.string(), true);
    form.show();
    ASSERT_TRUE(ServeUntil([&] { return form.Controller().Terminating; }));
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    EXPECT_NE(dialogs->MessageTexts()[0].find("There was a problem with the slide show file"),
              std::string::npos)
        << dialogs->MessageTexts()[0];
    EXPECT_FALSE(form.Controller().Loaded);
  }
}

// A damaged show is the file's fault: the one message names the file and what is wrong with it, never
// a fault of the program, and the show ends.
TEST(MainFormTest, ADamagedShowEndsSayingWhatIsWrongWithTheFile) {
  for (const vl::test::DamagedProject& c : vl::test::DamagedProjects()) {
    SCOPED_TRACE(c.file);
    vl::test::ScopedScriptedDialogs dialogs;
    dialogs->AnswerMessage(vl::ModalResult::OK);
    const std::string file = vl::test::DamagedProjectFile(c.file).string();
    TMainForm form(file, true);
    form.show();
    ASSERT_TRUE(ServeUntil([&] { return form.Controller().Terminating; }));
    ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
    const std::string message = dialogs->MessageTexts()[0];
    // The message must quote the full path and state the fixture's problem, and SaysProgramError
    // must not find a program fault in it.
    EXPECT_NE(message.find("\"" + file + "\" is damaged: " + c.problem + "."), std::string::npos) << message;
    EXPECT_FALSE(vl::test::SaysProgramError(message)) << message;
    EXPECT_FALSE(form.Controller().Loaded);
  }
}

TEST(MainFormTest, TheSplashWaitsForAClickAndThePopupFollowsTheState) {
  const std::string file = WriteShow({10, 10});
  TMainForm form(file, true);
  form.show();
  auto& c = form.Controller();
  ASSERT_TRUE(ServeUntil([&] { return c.Loaded; }));
  EXPECT_EQ(c.State, TShowController::stSplash);
  // Exit is disabled during the splash and enabled again in the outro.
  EXPECT_FALSE(form.MenuItem("ExitMenuItem")->isEnabled());
  c.SplashImageClick();
  ASSERT_TRUE(ServeUntil([&] { return c.State == TShowController::stShowing; }));
  Press(form, Qt::Key_Escape);
  ASSERT_TRUE(ServeUntil([&] { return c.State == TShowController::stOutro; }));
  EXPECT_TRUE(form.MenuItem("ExitMenuItem")->isEnabled());
  EXPECT_TRUE(form.MenuItem("RevertMenuItem")->isEnabled());
  EXPECT_FALSE(form.TraceLines().empty());
  // Trace lines are copied into the trace form's list box in order, while the form itself stays
  // hidden.
  EXPECT_EQ(form.TraceForm().ListBox->count(), static_cast<int>(form.TraceLines().size()));
  EXPECT_EQ(form.TraceForm().ListBox->item(0)->text().toStdString(), form.TraceLines().front());
  EXPECT_FALSE(form.TraceForm().isVisible());
}

TEST(MainFormTest, AnExceptionInAShowStepEndsTheShowWithTheFatalMessage) {
  vl::test::ScopedScriptedDialogs dialogs;
  const std::string file = WriteShow({10, 10});
  TMainForm form(file, false);
  form.show();
  auto& c = form.Controller();
  ASSERT_TRUE(ServeUntil([&] { return c.State == TShowController::stShowing && !c.Preloading; }));
  // A player that is not prepared: the reporter asks whether to go on, and the user declines.
  c.Ring()->Items(1)->Prepared = false;
  c.Ring()->Items(1)->Preparing = true;
  dialogs->AnswerMessage(vl::ModalResult::No);
  dialogs->AnswerMessage(vl::ModalResult::OK);
  Press(form, Qt::Key_Right);
  ASSERT_TRUE(ServeUntil([&] { return c.Terminating; }));
  ASSERT_EQ(dialogs->MessageTexts().size(), 2u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("Not finished preparing node # 1"), std::string::npos);
  EXPECT_NE(dialogs->MessageTexts()[1].find("needs to close. (System message: "), std::string::npos);
  EXPECT_TRUE(c.ExceptionShown);
}

}  // namespace
