/*
 * Exercises the form view controller, which writes a main window's bounds and window state to the
 * user store and reads them back. Values go to the section "Form state for <objectName>" under the
 * key built from CompanyName and ProductName. Snapshot writes and Restore reads, clamping what it
 * finds. SetFullScreen and BackToWindow switch the window between framed and frameless full
 * screen. Each test installs scripted dialogs so precondition faults can be answered without a
 * user.
 */
#include "platform/widgets/kestroFormViewController.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMenuBar>

#include "ScriptedDialogService.h"
#include "pool/Exceptions.h"
#include "pool/UserStore.h"

namespace {

// The object name sets the store section, and the File menu gives full screen a menu bar to hide.
// The controller is a child of the form, so it is deleted along with it.
struct MainForm {
  MainForm() {
    form.setObjectName("MainForm");
    form.menuBar()->addMenu("&File");
    controller = new TksFormViewController(&form);
    controller->CompanyName = "kestro";
    controller->ProductName = "Vellumark";
  }
  QMainWindow form;
  TksFormViewController* controller;
};

const char kKey[] = "Form state for MainForm";

// The first form is destroyed before the store is read, so the values must come from the store and
// not from a live window.
TEST(FormViewController, BoundsRoundTrip) {
  vl::test::ScopedScriptedDialogs dialogs;
  {
    MainForm f;
    f.form.move(40, 30);
    f.form.resize(500, 400);
    f.controller->Snapshot();
  }
  vl::UserStore store("Software\\kestro\\Vellumark");
  EXPECT_EQ(store.ReadInteger(kKey, "Width", 0), 500);
  EXPECT_EQ(store.ReadInteger(kKey, "WindowState", -1), 0);
  MainForm again;
  again.controller->Restore();
  EXPECT_EQ(again.form.pos(), QPoint(40, 30));
  EXPECT_EQ(again.form.size(), QSize(500, 400));
}

// When the window is maximized, Snapshot keeps the earlier stored bounds (Width stays 300) and
// writes only WindowState 2.
TEST(FormViewController, MaximizedKeepsTheEarlierBounds) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::UserStore store("Software\\kestro\\Vellumark");
  store.WriteInteger(kKey, "Left", 10);
  store.WriteInteger(kKey, "Top", 20);
  store.WriteInteger(kKey, "Width", 300);
  store.WriteInteger(kKey, "Height", 200);
  MainForm f;
  f.form.setWindowState(Qt::WindowMaximized);
  f.controller->Snapshot();
  EXPECT_EQ(store.ReadInteger(kKey, "Width", 0), 300);
  EXPECT_EQ(store.ReadInteger(kKey, "WindowState", -1), 2);

  MainForm again;
  again.controller->Restore();
  EXPECT_TRUE(again.form.windowState() & Qt::WindowMaximized);
  // Writing WindowState 0 and restoring takes the window out of maximized and back to the stored
  // 300x200 at (10, 20).
  store.WriteInteger(kKey, "WindowState", 0);
  again.controller->Restore();  // from maximized back to the saved bounds
  EXPECT_FALSE(again.form.windowState() & Qt::WindowMaximized);
  EXPECT_EQ(again.form.size(), QSize(300, 200));
  EXPECT_EQ(again.form.pos(), QPoint(10, 20));
}

// Width −50 must come back as at least 1 and height 2000000000 as at most 16384. An unknown state
// 7 is treated as neither maximized nor minimized.
TEST(FormViewController, StoredValuesAreClamped) {
  vl::test::ScopedScriptedDialogs dialogs;
  vl::UserStore store("Software\\kestro\\Vellumark");
  store.WriteInteger(kKey, "Width", -50);
  store.WriteInteger(kKey, "Height", 2000000000);
  store.WriteInteger(kKey, "WindowState", 7);
  MainForm f;
  f.controller->Restore();
  EXPECT_GE(f.form.width(), 1);
  EXPECT_LE(f.form.height(), 16384);
  EXPECT_FALSE(f.form.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized));
}

TEST(FormViewController, FullScreenAndBack) {
  vl::test::ScopedScriptedDialogs dialogs;
  MainForm f;
  f.form.move(15, 25);
  f.form.resize(320, 240);
  f.form.show();
  // Entering full screen makes the window frameless and hides the menu bar. A second request for
  // the same state changes nothing, and leaving restores the frame, the menu and the 320x240 size
  // while the window stays shown.
  f.controller->SetFullScreen(true);
  EXPECT_TRUE(f.controller->FullScreen());
  EXPECT_TRUE(f.form.windowState() & Qt::WindowFullScreen);
  EXPECT_TRUE(f.form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(f.form.menuBar()->isVisible());
  f.controller->SetFullScreen(true);  // no change
  f.controller->SetFullScreen(false);
  EXPECT_FALSE(f.form.windowState() & Qt::WindowFullScreen);
  EXPECT_FALSE(f.form.windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(f.form.menuBar()->isVisible());
  EXPECT_EQ(f.form.size(), QSize(320, 240));
  EXPECT_TRUE(f.form.isVisible());
}

// BackToWindow on a framed window is a precondition fault. Answering No throws Exception, while
// answering Yes carries on and leaves the window flags unchanged.
TEST(FormViewController, BackToWindowNeedsFullScreen) {
  vl::test::ScopedScriptedDialogs dialogs;
  MainForm f;
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_THROW(f.controller->BackToWindow(), Exception);
  dialogs->AnswerMessage(vl::ModalResult::Yes);  // going on changes nothing
  const Qt::WindowFlags flags = f.form.windowFlags();
  f.controller->BackToWindow();
  EXPECT_EQ(f.form.windowFlags(), flags);
}

}  // namespace
