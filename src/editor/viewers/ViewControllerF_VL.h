#pragma once
// TViewControllerForm: the previewer window ("Slide Preview"). It shows one view at a time and lives
// in one of three modes: full screen, a floating window, or docked, when the view's control sits in
// the main window's preview panel and this window is hidden. Every new item and every change of mode
// passes through Show.
//
// The previewer's commands are window shortcuts of this window: they act only while it is the
// active window, so they never take keys from the main window (also not while docked).

#include <QRect>
#include <QSize>
#include <QWidget>
#include <memory>

#include "editor/viewers/TransitionWarmer_VL.h"
#include "platform/Bitmap32.h"

class QMenu;
class QMenuBar;
class QScreen;
class QToolBar;
class TGenericViewForm;
class TVLNodeData;
class TViewerActions;

namespace vl::viewers {

enum class PreviewMode { Hidden = 0, FullScreen = 1, Floating = 2, Docked = 3 };

// What Show does to get from one mode to the target mode.
enum class ModeStep {
  None,              // the window stays as it is
  FitView,           // the view takes the container again
  EnterFullScreen,   // full screen, Floating Window unchecked, the menu as set
  Dock,              // the view's control goes into the main window's panel
  UndockFullScreen,  // back from the panel into a full-screen window
  UndockFloating,    // back from the panel into a floating window, Floating Window checked
};

struct ModeChange {
  PreviewMode target;
  ModeStep step;
};

// Show's switch. A floating previewer asked for full screen acts as a hidden one; asked to dock, it
// docks.
ModeChange ShowTransition(PreviewMode current, bool dock, bool floatingChecked);

// Dual View: the current picture on top, centred, the previous one 3 pixels below it, centred.
struct DualViewGeometry {
  QSize combined;
  QRect current;
  QRect previous;
};
DualViewGeometry DualViewLayout(QSize current, QSize previous);
// The combined picture on black.
vl::Bitmap32 CombineDualView(const vl::Bitmap32& current, const vl::Bitmap32& previous);

}  // namespace vl::viewers

class TViewControllerForm : public QWidget {
 public:
  explicit TViewControllerForm(TViewerActions& actions);
  ~TViewControllerForm() override;

  // Shows Node (or Bitmap when ShowsBitmap) in a new view, or with reuse the view it has, and moves
  // to the docked mode (dock), else floating or full screen as Floating Window says.
  void Show(bool reuse, bool dock);
  // Switches between floating and full screen.
  void SetFloating(bool floating);
  // Hides the window and drops the view; docked, the view leaves the main window first.
  void ClosePreviewer();
  // Lets go of the node shown, which is about to go: the view is dropped (docked, it leaves the main
  // window first) and Node cleared, while the window stays as it is for the next Show.
  void ReleaseView();
  // The node is the one shown, or the one Show is to show next.
  bool Shows(const TVLNodeData& node) const;
  // The close request (Esc, Close Preview, a click): ignored while docked; with docking allowed and
  // the preference on, the view docks again, else the window closes. Posted, so that a click that
  // asks for it finishes first.
  void RequestClose();
  void HandleCloseRequest();
  void SetMenuVisible();
  // 0 none, 1 shrink, 2 enlarge, 3 both, from the check marks.
  int FitMode() const;
  void ApplySettingsToView();
  void LoadPreferences();
  void KeepCurrentPicture();
  // Works out, off the GUI thread, the tables of the transition node (the slide after the one shown)
  // will start with, when that transition is fixed. Closing the previewer drops a warm not begun.
  void WarmAhead(TVLNodeData* node);
  // Waits up to bound for the warm asked last; true when it is done.
  bool WaitForWarm(std::chrono::milliseconds bound) { return warmer_.WaitUntilIdle(bound); }

  // From the views.
  // A click closes the preview: a picture only with Close When Clicked, a frame always.
  void ViewClicked(bool onlyWithQuitOnClick);
  void ViewDoubleClicked();
  void RubberBandZoomed(bool pending);
  void SettingsChanged();

  vl::viewers::PreviewMode Mode() const { return mode_; }
  bool Docked() const { return docked_; }
  bool Busy() const { return busy_; }
  bool HasView() const { return view_ != nullptr; }
  TGenericViewForm* View() const { return view_.get(); }
  QWidget* ContainerPanel() const { return container_; }
  QMenuBar* MainMenu() const { return menuBar_; }
  // The aspect commands apply only to a project's picture slide.
  void SetAdjustVisible(bool visible);

  // What Show shows: a node (not owned), or with ShowsBitmap a copy of Bitmap.
  TVLNodeData* Node = nullptr;
  bool ShowsBitmap = false;
  vl::Bitmap32 Bitmap;
  // The item came from a list with docking allowed: closing docks it again.
  bool DockOnClose = false;
  // The last image shown, for Dual View; empty when none.
  vl::Bitmap32 PreviousPicture;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void BuildMenus();
  void CreateView();
  void Dock();
  void Undock();
  // The screen full screen covers: the one the main window is on.
  QScreen* TargetScreen() const;
  void StyleFullScreen();
  void StyleFloating();
  void FitViewToContainer();

  static constexpr QSize kFloatingSize{571, 419};

  TViewerActions& actions_;
  // The window is styled full screen (also while hidden or docked since).
  bool fullScreen_ = false;
  // The floating window's place before it went full screen; invalid until it has floated.
  QRect floatingGeometry_;
  vl::viewers::PreviewMode mode_ = vl::viewers::PreviewMode::Hidden;
  bool docked_ = false;
  bool busy_ = false;
  bool closing_ = false;
  bool resizeHandlerOn_ = false;
  std::unique_ptr<TGenericViewForm> view_;
  QWidget* container_;
  QMenuBar* menuBar_;
  QToolBar* toolBar_;
  QToolBar* adjustToolBar_;
  QMenu* adjustMenu_ = nullptr;
  QMenu* popupWhenFloating_;
  QMetaObject::Connection dockedMenu_;
  TTransitionWarmer warmer_;
};
