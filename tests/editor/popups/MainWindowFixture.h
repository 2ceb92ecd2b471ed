#pragma once
// The whole editor offscreen, started on a folder of its own: three small pictures of one colour each
// (a.bmp, b.bmp, c.bmp) and a two-second tone (tone.wav) in the Files tab. The helpers drive the real
// widgets as a person does: clicks on the items, keys to the widget with the keyboard focus.

#include <gtest/gtest.h>

#include <QPoint>
#include <QRgb>
#include <Qt>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ScriptedDialogService.h"
#include "editor/app/StartUp_VL.h"
#include "editor/main/Commands_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"

class QAction;
class QMenu;
class QWidget;
class TMainForm;
class TOptionsForm;
class TPrjListView;
class TVL_ListViewScrollBox;
class TVLNodeIconView;

class MainWindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TMainForm& Form() { return session->MainForm(); }
  QAction* Act(TCommandId id);

  // The colour the picture of that name is filled with.
  static QRgb PictureColour(const std::string& name);
  // The item of the list whose media file has that name.
  static TVLNodeIconView& ItemOf(const TVL_ListViewScrollBox& list, const std::string& name);
  TVLNodeIconView& FilesItem(const std::string& name);
  // A project opened and every Files item added to it as a slide; the strip.
  TPrjListView& StripOfAllFiles();

  // The item clicked in the strip, with the keyboard focus there, and shown in the previewer in that
  // mode as a person gets there: View (Esc docks a previewer that opened on its own) or Fullscreen,
  // then the floating switch.
  void PreviewInMode(TVLNodeIconView& slide, vl::viewers::PreviewMode mode);

  // File > Preferences as a person uses it: the change made in the dialog, then OK.
  void AcceptPreferences(const std::function<void(TOptionsForm&)>& change);

  // Mouse and keys as a person gives them.
  static void Click(QWidget& widget);
  static void DoubleClick(TVLNodeIconView& item);
  // The press (which selects), then the context menu event, as X11 sends them.
  static void RightClick(QWidget& widget);
  // A key to the widget with the keyboard focus.
  static void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
  // The menu key: the platform sends the focused widget a context menu event of the keyboard.
  static void PressMenuKey();
  // The pop-up menu that opens; null when none opens in time.
  static QMenu* OpenedMenu();

  // The menu's items as it shows them: "-" for a separator (runs and ends left out), a greyed item's
  // name in brackets.
  static std::vector<std::string> Shown(const QMenu& menu);

  vl::test::ScopedScriptedDialogs dialogs;
  std::unique_ptr<TEditorSession> session;
};
