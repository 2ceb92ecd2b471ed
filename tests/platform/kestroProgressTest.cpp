/*
 * Drives the progress reporter with a hand-moved clock. StartMainJob raises a busy cursor, and
 * once the clock passes the show delay, a step swaps that cursor for a dialog that disables other
 * windows. Finish tears down the dialog and cursor, and with a close button it first waits for the
 * user. Main and sub-job positions and lengths are checked through Step and the length setters.
 * The file also checks the counted busy cursor and the control tree helpers.
 */
#include "platform/widgets/kestroProgress.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include "ScriptedDialogService.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "platform/widgets/kestroProgressDialog.h"
#include "pool/Exceptions.h"

namespace {

// A progress whose clock the test moves by hand.
struct ClockedProgress {
  ClockedProgress() {
    // The lambda captures this, so the struct must not be copied or moved, or the clock would read
    // a stale counter.
    progress.Clock = [this] { return now; };
  }
  std::int64_t now = 1000;
  TksProgress progress;
};

// Ten steps of 49 add up to 490, which is short of the 500 delay, so only the wait cursor appears,
// at depth 1 until Finish.
TEST(Progress, ShortWorkShowsOnlyTheHourglass) {
  ClockedProgress p;
  p.progress.StartMainJob("Copying files", 10);
  EXPECT_EQ(vl::BusyCursorDepth(), 1);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  for (int i = 0; i < 10; ++i) {
    p.now += 49;
    p.progress.Step();
  }
  EXPECT_EQ(p.progress.Dialog(), nullptr);
  p.progress.Finish();
  EXPECT_EQ(vl::BusyCursorDepth(), 0);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(Progress, LongWorkShowsTheDialogAfterTheDelay) {
  ClockedProgress p;
  QWidget other;
  other.show();
  p.progress.Options = poCancelButton;
  p.progress.StartMainJob("Copying files", 10);
  // After 499 no dialog appears, but one more tick reaches 500 and the next step shows it. Two
  // steps of 10 put the bar at 2.
  p.now += 499;
  p.progress.Step();
  EXPECT_EQ(p.progress.Dialog(), nullptr);
  p.now += 1;
  p.progress.Step();
  TProgressDialog* dialog = p.progress.Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Progress...");
  EXPECT_EQ(vl::BusyCursorDepth(), 0);  // the dialog replaces the hourglass
  EXPECT_FALSE(other.isEnabled());
  EXPECT_EQ(dialog->CloseButton->text(), "&Cancel");
  EXPECT_EQ(dialog->MainJobLabel->text(), "Copying files");
  EXPECT_EQ(dialog->MainJobProgressBar->value(), 2);
  EXPECT_TRUE(dialog->MainJobProgressBar->isVisibleTo(dialog));
  EXPECT_FALSE(dialog->SubJobLabel->isVisibleTo(dialog));

  // Cancel only sets the flag. The dialog stays until Finish removes it and re-enables the other
  // window.
  dialog->CloseButton->click();
  EXPECT_TRUE(p.progress.Cancelled());
  EXPECT_TRUE(dialog->isVisible());  // Cancel asks the work to stop; it does not close
  p.progress.Finish();
  EXPECT_EQ(p.progress.Dialog(), nullptr);
  EXPECT_TRUE(other.isEnabled());
}

TEST(Progress, CloseButtonWaitsForTheUserAfterTheWork) {
  ClockedProgress p;
  // With poCloseButton, Finish keeps the dialog open until Close is clicked. The zero-delay timer
  // runs inside that wait, reads the finished label ("Copying files" becomes "Done copying files")
  // and clicks Close.
  p.progress.Options = poShowImmediately | poCloseButton;
  p.progress.StartMainJob("Copying files", 3);
  TProgressDialog* dialog = p.progress.Dialog();
  ASSERT_NE(dialog, nullptr);
  QString doneText;
  QTimer::singleShot(0, [&] {
    doneText = dialog->MainJobLabel->text();
    EXPECT_EQ(dialog->CloseButton->text(), "&Close");
    EXPECT_EQ(dialog->MainJobLabel->y(), 35);
    dialog->CloseButton->click();
  });
  p.progress.Finish();
  EXPECT_EQ(doneText, "Done copying files");
  EXPECT_EQ(p.progress.Dialog(), nullptr);
}

// Work started from a modal window (the output wizard runs as one) shows its dialog above it: a click
// that comes through the window system reaches the dialog's Cancel and, after the work, its Close.
TEST(Progress, AModalWindowThatStartedTheWorkBlocksNeitherCancelNorClose) {
  // The click goes through the window system, so application modality would swallow it if the
  // dialog were blocked by the wizard.
  QDialog wizard;
  wizard.setWindowModality(Qt::ApplicationModal);
  wizard.show();
  ASSERT_EQ(QApplication::activeModalWidget(), &wizard);
  const auto click = [](TProgressDialog& dialog) {
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, dialog.CloseButton->geometry().center());
  };

  ClockedProgress p;
  p.progress.Options = poShowImmediately | poCancelButton;
  p.progress.StartMainJob("Generating Slide Show", 3);
  TProgressDialog* running = p.progress.Dialog();
  ASSERT_NE(running, nullptr);
  ASSERT_TRUE(running->CloseButton->isVisible());
  click(*running);
  EXPECT_TRUE(p.progress.Cancelled());
  p.progress.Finish();

  // ShowDone brings up a dialog again after Finish, and clicking its button hides it.
  p.progress.ShowDone("2 slides published");
  TProgressDialog* done = p.progress.Dialog();
  ASSERT_NE(done, nullptr);
  ASSERT_TRUE(done->isVisible());
  click(*done);
  EXPECT_FALSE(done->isVisible());
}

TEST(Progress, TheDelayTimerShowsTheDialogWithoutSteps) {
  ClockedProgress p;
  // The delay timer checks the clock itself, so the dialog appears with no Step. The loop pumps
  // events until it does.
  p.progress.ShowDelayTimerInterval = 20;
  p.progress.StartMainJob("Waiting", 0);
  p.now += 20;
  while (p.progress.Dialog() == nullptr) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  EXPECT_TRUE(p.progress.Dialog()->isVisible());
  EXPECT_FALSE(p.progress.Dialog()->MainJobProgressBar->isVisibleTo(p.progress.Dialog()));  // length 0
  p.progress.Finish();
}

// poNoDialog suppresses both the dialog and the busy cursor, even far past the delay.
TEST(Progress, NoDialogOptionNeverShowsOne) {
  ClockedProgress p;
  p.progress.Options = poNoDialog;
  p.progress.StartMainJob("x", 5);
  p.now += 10000;
  p.progress.Step();
  EXPECT_EQ(p.progress.Dialog(), nullptr);
  EXPECT_EQ(vl::BusyCursorDepth(), 0);
  p.progress.Finish();
  EXPECT_EQ(vl::BusyCursorDepth(), 0);
}

// Each step moves the sub-job. When the sub-job reaches its length of 4 it wraps to 0 and the main
// job advances, so eight steps end at (2, 0).
TEST(Progress, SeparateSubJobUnitsAdvanceTheMainJobPerRound) {
  ClockedProgress p;
  p.progress.SeperateSubJobUnits = true;
  p.progress.StartMainJob("main", 3);
  p.progress.StartSubJob("sub", 4);
  std::vector<std::pair<int, int>> positions;
  for (int i = 0; i < 8; ++i) {
    p.progress.Step();
    positions.emplace_back(p.progress.MainPosition(), p.progress.SubPosition());
  }
  const std::vector<std::pair<int, int>> expected = {{0, 1}, {0, 2}, {0, 3}, {1, 0},
                                                     {1, 1}, {1, 2}, {1, 3}, {2, 0}};
  EXPECT_EQ(positions, expected);
  EXPECT_EQ(p.progress.TotalSteps(), 8);
  p.progress.Finish();
}

// The position keeps its fraction: 5 of 10 becomes 10 of 20, then 2 of 4.
TEST(Progress, LengthChangeRescalesThePosition) {
  ClockedProgress p;
  p.progress.StartMainJob("main", 10);
  for (int i = 0; i < 5; ++i) p.progress.Step();
  p.progress.SetMainJobLength(20);
  EXPECT_EQ(p.progress.MainPosition(), 10);
  p.progress.SetMainJobLength(4);
  EXPECT_EQ(p.progress.MainPosition(), 2);
  p.progress.Finish();
}

// A sub-job name or length given before any main job fills the main job instead. Once the main job
// is set, the next length goes to the sub-job.
TEST(Progress, SubJobBeforeAnyMainJobNamesTheMainJob) {
  TksProgress named;
  named.SetSubJobName("Reading");
  EXPECT_EQ(named.MainJobName(), "Reading");
  EXPECT_FALSE(named.SubJobSet());
  TksProgress sized;
  sized.SetSubJobLength(7);
  EXPECT_EQ(sized.MainJobLength(), 7);
  EXPECT_FALSE(sized.SubJobSet());
  sized.SetSubJobLength(3);  // the main job is set now
  EXPECT_EQ(sized.MainJobLength(), 7);
  EXPECT_EQ(sized.SubJobLength(), 3);
}

// MakeIdle at depth 0 does nothing, and ten nested MakeBusy calls are allowed. An eleventh fails
// with Exception, both under its qualified name and after the fault dialog is answered No, and ten
// MakeIdle calls then clear the override cursor.
TEST(BusyCursor, CountedOverride) {
  vl::test::ScopedScriptedDialogs dialogs;
  MakeIdle();  // nothing pending: nothing happens
  EXPECT_EQ(vl::BusyCursorDepth(), 0);
  for (int i = 0; i < 10; ++i) MakeBusy();
  EXPECT_THROW(vl::progress::MakeBusy(), Exception);
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_THROW(MakeBusy(), Exception);
  for (int i = 0; i < 10; ++i) MakeIdle();
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A control counts as inside itself and its ancestors, never inside an unrelated widget or when
// null. Disabling a subtree leaves its parent enabled.
TEST(ControlTree, InsideAndDisable) {
  QWidget root;
  auto* mid = new QWidget(&root);
  auto* leaf = new QWidget(mid);
  QWidget other;
  EXPECT_TRUE(IsControlInside(leaf, &root));
  EXPECT_TRUE(IsControlInside(&root, &root));
  EXPECT_FALSE(IsControlInside(&other, &root));
  EXPECT_FALSE(IsControlInside(nullptr, &root));
  DisableControlTree(mid);
  EXPECT_FALSE(leaf->isEnabled());
  EXPECT_TRUE(root.isEnabled());
}

}  // namespace
