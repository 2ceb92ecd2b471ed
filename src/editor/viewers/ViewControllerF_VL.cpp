/*
 * Runs the previewer window. Two free helpers decide how a mode change is carried out and lay out
 * the Dual View picture; the form builds the menus and tool bars over a black container, makes a
 * view for the item, and moves it between full screen, floating and docked. Show is the path for
 * every item and mode change: it may rebuild the view, asks ShowTransition for a step, carries it
 * out, then attaches the view to the container or to the dock panel. While Show runs, busy_ and
 * resizeHandlerOn_ keep clicks and container resizes from acting on a half-built view. Close
 * requests are posted and end in ClosePreviewer or a fresh dock.
 */
#include "editor/viewers/ViewControllerF_VL.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <typeinfo>

#include "editor/base/AppError_Prj.h"
#include "editor/browsers/ListViewScrollBox.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/ViewFrameF_VL.h"
#include "editor/viewers/ViewImageF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "editor/viewers/ViewerHost_VL.h"
#include "model/ImageNodes_Prj.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "pool/Assert.h"

namespace vl::viewers {

// Dock wins over the Floating Window check. Example: current Docked, dock false, floatingChecked
// true gives target Floating and step UndockFloating.
ModeChange ShowTransition(PreviewMode current, bool dock, bool floatingChecked) {
  const PreviewMode target = dock              ? PreviewMode::Docked
                             : floatingChecked ? PreviewMode::Floating
                                               : PreviewMode::FullScreen;
  // Cases with no branch keep None: from FullScreen with target Floating, the step is None.
  ModeStep step = ModeStep::None;
  switch (current) {
    case PreviewMode::Hidden:
    case PreviewMode::Floating:
      // From floating, full screen is set up as from a hidden window, and docking docks.
      if (target == PreviewMode::FullScreen)
        step = ModeStep::EnterFullScreen;
      else if (target == PreviewMode::Docked)
        step = ModeStep::Dock;
      else
        step = current == PreviewMode::Floating ? ModeStep::FitView : ModeStep::None;
      break;
    case PreviewMode::FullScreen:
      if (target == PreviewMode::FullScreen)
        step = ModeStep::FitView;
      else if (target == PreviewMode::Docked)
        step = ModeStep::Dock;
      break;
    case PreviewMode::Docked:
      if (target == PreviewMode::FullScreen)
        step = ModeStep::UndockFullScreen;
      else if (target == PreviewMode::Floating)
        step = ModeStep::UndockFloating;
      else
        step = ModeStep::Dock;
      break;
  }
  return {target, step};
}

// Example: current 400x300, previous 200x100 gives width 400 and combined 400x403, current at
// (0,0), previous at (100,303).
DualViewGeometry DualViewLayout(QSize current, QSize previous) {
  constexpr int kGap = 3;
  const int width = std::max(current.width(), previous.width());
  DualViewGeometry g;
  g.combined = QSize(width, current.height() + previous.height() + kGap);
  g.current = QRect(QPoint((width - current.width()) / 2, 0), current);
  g.previous = QRect(QPoint((width - previous.width()) / 2, current.height() + kGap), previous);
  return g;
}

vl::Bitmap32 CombineDualView(const vl::Bitmap32& current, const vl::Bitmap32& previous) {
  const DualViewGeometry g =
      DualViewLayout(QSize(current.Width(), current.Height()), QSize(previous.Width(), previous.Height()));
  // The black fill shows through the 3-pixel gap and beside the narrower picture.
  vl::Bitmap32 combined(g.combined.width(), g.combined.height(), 0xFF000000u);
  CopyRect(combined, g.current.left(), g.current.top(), current,
           vl::Rect::FromSize(0, 0, current.Width(), current.Height()));
  CopyRect(combined, g.previous.left(), g.previous.top(), previous,
           vl::Rect::FromSize(0, 0, previous.Width(), previous.Height()));
  return combined;
}

}  // namespace vl::viewers

using vl::viewers::ModeStep;
using vl::viewers::PreviewMode;

// The window starts at kFloatingSize and has no parent, so it is a top-level window of its own.
TViewControllerForm::TViewControllerForm(TViewerActions& actions) : QWidget(nullptr), actions_(actions) {
  setWindowTitle("Slide Preview");
  resize(kFloatingSize);
  // Only the panel around the picture is black: a black window palette would reach the menu and the
  // tool bars, whose words then stand black on black.
  QPalette black = palette();
  black.setColor(QPalette::Window, Qt::black);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  menuBar_ = new QMenuBar(this);
  layout->setMenuBar(menuBar_);
  auto* bars = new QWidget(this);
  bars->setAutoFillBackground(true);
  // The aspect commands (shown for a project's slides) get a row of their own under the others, so
  // that at the floating window's first width no button folds away behind the bar's arrow.
  auto* barsLayout = new QVBoxLayout(bars);
  barsLayout->setContentsMargins(0, 0, 0, 0);
  barsLayout->setSpacing(0);
  toolBar_ = new QToolBar(bars);
  toolBar_->setObjectName("ToolBar");
  adjustToolBar_ = new QToolBar(bars);
  adjustToolBar_->setObjectName("AdjustToolBar");
  barsLayout->addWidget(toolBar_);
  barsLayout->addWidget(adjustToolBar_);
  layout->addWidget(bars);
  container_ = new QWidget(this);
  container_->setObjectName("ContainerPanel");
  container_->setAutoFillBackground(true);
  container_->setPalette(black);
  layout->addWidget(container_, 1);
  // Resizes of the container reach eventFilter, which refits the view when resizeHandlerOn_
  // allows.
  container_->installEventFilter(this);

  BuildMenus();
  // Window shortcuts of this window only: they act while it is the active window.
  for (QAction* action : actions_.AllActions()) {
    action->setShortcutContext(Qt::WindowShortcut);
    addAction(action);
  }
  // Both stay hidden until SetMenuVisible shows them from Show Menu while not docked.
  bars->setVisible(false);
  menuBar_->setVisible(false);
}

// Undock comes first so the panel is released and the control returned to container_ before the
// view that holds it is destroyed.
TViewControllerForm::~TViewControllerForm() {
  Undock();
  view_.reset();
}

void TViewControllerForm::BuildMenus() {
  TViewerActions& a = actions_;
  QMenu* navigate = menuBar_->addMenu("&Navigate");
  navigate->addActions({a.ViewNextNodeAction, a.ViewPrevNodeAction, a.FloatingWindowAction, a.CloseAction});
  QMenu* zoom = menuBar_->addMenu("&Zoom");
  zoom->addActions({a.ZoomRectAction, a.ZoomInAction, a.ZoomOutAction, a.ZoomRevertToNormalAction});
  QMenu* view = menuBar_->addMenu("&View");
  view->addActions({a.EnlargeToFitAction, a.ShrinkToFitAction, a.EnhanceAction, a.CenterAction, a.TileAction,
                    a.QuitOnClickAction, a.ShowMenuAction, a.PrefsAction});
  QMenu* tools = menuBar_->addMenu("&Tools");
  tools->addActions({a.DeleteSlideInPrjAction, a.DeleteFileAction});
  adjustMenu_ = menuBar_->addMenu("&Adjust");
  adjustMenu_->addActions({a.AspectTopAction, a.AspectBottomAction, a.AspectLeftAction, a.AspectRightAction});

  toolBar_->addActions({a.ViewPrevNodeAction, a.ViewNextNodeAction});
  toolBar_->addSeparator();
  toolBar_->addActions({a.ZoomInAction, a.ZoomOutAction, a.ZoomRectAction, a.ZoomRevertToNormalAction});
  toolBar_->addSeparator();
  toolBar_->addAction(a.EnhanceAction);
  toolBar_->addSeparator();
  toolBar_->addActions({a.EnlargeToFitAction, a.ShrinkToFitAction});
  toolBar_->addSeparator();
  toolBar_->addAction(a.ShowMenuAction);
  // The buttons carry the short hint ("Cut from bottom"); the menu keeps the full caption.
  for (QAction* aspect : {a.AspectTopAction, a.AspectBottomAction, a.AspectLeftAction, a.AspectRightAction}) {
    aspect->setIconText(aspect->statusTip());
    adjustToolBar_->addAction(aspect);
  }

  // Shown by contextMenuEvent; docked, the control uses the actions' own docked popup instead.
  popupWhenFloating_ = new QMenu(this);
  popupWhenFloating_->addActions({a.ShowMenuAction, a.ViewNextNodeAction, a.ViewPrevNodeAction,
                                  a.ZoomRectAction, a.ZoomRevertToNormalAction, a.EnlargeToFitAction,
                                  a.ShrinkToFitAction, a.EnhanceAction, a.CloseAction});
}

void TViewControllerForm::SetAdjustVisible(bool visible) {
  adjustToolBar_->setVisible(visible);
  // adjustMenu_ is null until BuildMenus has run.
  if (adjustMenu_) adjustMenu_->menuAction()->setVisible(visible);
}

// Checked in order: a bitmap wins over the node, then a frame, then an image; any other node is
// reported as a program error.
void TViewControllerForm::CreateView() {
  if (ShowsBitmap) {
    view_ = std::make_unique<TViewImageForm>(Bitmap);
  } else if (dynamic_cast<TFrameNodeData*>(Node)) {
    view_ = std::make_unique<TViewFrameForm>(Node);
  } else if (dynamic_cast<TImageNodeData*>(Node)) {
    view_ = std::make_unique<TViewImageForm>(Node);
  } else {
    const std::string name = Node ? typeid(*Node).name() : "nil";
    AppError().ProgError("Unknown class in viewer " + name, "56333");
  }
  // With Dual View, the picture just loaded is kept as the next previous picture before it is
  // replaced by the combined one, so pictures never stack up. The first picture has no previous
  // one and is shown alone.
  auto* imageView = dynamic_cast<TViewImageForm*>(view_.get());
  if (imageView && actions_.Host().ViewerPreferences().DualView) {
    const vl::Bitmap32 current = imageView->GetPicture();
    const bool combine = PreviousPicture.Width() > 0 && current.Width() > 0;
    const vl::Bitmap32 combined =
        combine ? vl::viewers::CombineDualView(current, PreviousPicture) : vl::Bitmap32();
    KeepCurrentPicture();
    if (combine) imageView->SetPicture(combined);
  } else {
    // With Dual View off, the kept picture is cleared, so turning it on later starts without a
    // previous picture.
    PreviousPicture = vl::Bitmap32();
  }
  view_->Controller = this;
}

void TViewControllerForm::Show(bool reuse, bool dock) {
  BusyScope busyCursor;
  // Both stay off until the end, so ViewClicked and container resizes do nothing meanwhile.
  resizeHandlerOn_ = false;
  busy_ = true;
  actions_.UpdateActionStates();
  try {
    // Without reuse the old view leaves the dock and is dropped, and the check marks are reloaded
    // from the preferences before the new view is made. With reuse its control only hides until it
    // is attached again.
    if (!reuse) {
      Undock();
      view_.reset();
      LoadPreferences();
      CreateView();
    } else if (view_) {
      if (QWidget* control = view_->GetDisplayControl()) control->hide();
    }
    // The step depends on the mode before this call; mode_ takes the target only after the step is
    // done.
    const vl::viewers::ModeChange change =
        vl::viewers::ShowTransition(mode_, dock, actions_.FloatingWindowAction->isChecked());
    switch (change.step) {
      case ModeStep::None:
      case ModeStep::FitView:
        break;
      case ModeStep::EnterFullScreen:
        docked_ = false;
        StyleFullScreen();
        actions_.FloatingWindowAction->setChecked(false);
        SetMenuVisible();
        break;
      case ModeStep::Dock:
        Dock();
        break;
      case ModeStep::UndockFullScreen:
        Undock();
        StyleFullScreen();
        actions_.FloatingWindowAction->setChecked(false);
        break;
      case ModeStep::UndockFloating:
        Undock();
        StyleFloating();
        actions_.FloatingWindowAction->setChecked(true);
        break;
    }
    mode_ = change.target;
    ApplySettingsToView();
    // Set before Attach below, which reads it to choose whether objects come up with their
    // transitions; docked, they never do.
    if (auto* frameView = dynamic_cast<TViewFrameForm*>(view_.get())) frameView->WithTransitions = !docked_;
    if (!docked_) {
      show();
      raise();
      activateWindow();
      view_->Attach(container_);
      view_->SetBounds(container_->rect());
    } else {
      // Dock has put the control into the main window's panel, so its parent is that panel.
      QWidget* panel = view_->GetDisplayControl()->parentWidget();
      view_->Attach(panel);
      view_->SetBounds(panel->rect());
    }
  } catch (...) {
    hide();
    busy_ = false;
    actions_.UpdateActionStates();
    throw;
  }
  resizeHandlerOn_ = true;
  busy_ = false;
  actions_.UpdateActionStates();
  actions_.UpdateAspectActions();
}

void TViewControllerForm::Dock() {
  QWidget* control = view_ ? view_->GetDisplayControl() : nullptr;
  VL_ASSERT(control != nullptr, "The view has no control to dock");
  QWidget* panel = actions_.Host().DockPreview(control);
  VL_ASSERT(panel != nullptr, "The main window has no preview panel");
  // Reparented only when needed; the panel gets a zero-margin layout on its first dock.
  if (control->parentWidget() != panel) control->setParent(panel);
  if (!panel->layout()) {
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
  }
  panel->layout()->addWidget(control);
  control->setContextMenuPolicy(Qt::CustomContextMenu);
  // The connection is kept so Undock can remove it.
  dockedMenu_ = connect(
      control, &QWidget::customContextMenuRequested, control,
      [this, control](const QPoint& at) { actions_.PopupMenuWhenDocked()->exec(control->mapToGlobal(at)); });
  docked_ = true;
  hide();
  actions_.FullScreenAction->setChecked(false);
  SetMenuVisible();
}

// Does nothing when not docked. Otherwise the control goes back hidden into container_, where Show
// attaches it again.
void TViewControllerForm::Undock() {
  if (!docked_) return;
  QWidget* control = view_ ? view_->GetDisplayControl() : nullptr;
  actions_.Host().DockPreview(nullptr);
  if (control) {
    disconnect(dockedMenu_);
    control->setContextMenuPolicy(Qt::DefaultContextMenu);
    control->hide();
    control->setParent(container_);
  }
  docked_ = false;
  SetMenuVisible();
}

QScreen* TViewControllerForm::TargetScreen() const {
  // The screen of the window the command came from: the main window, or this one when it only
  // switches between floating and full screen.
  if (QWidget* active = QApplication::activeWindow(); active && active->screen()) return active->screen();
  // Without a window manager no window may be active; the list the item came from is in the main
  // window.
  if (TVL_ListViewScrollBox* list = actions_.Host().ActiveListView(); list && list->screen())
    return list->screen();
  // Last fallbacks: the screen of this window, then the primary screen.
  return screen() ? screen() : QGuiApplication::primaryScreen();
}

void TViewControllerForm::StyleFullScreen() {
  QScreen* target = TargetScreen();
  // The floating place is saved only when leaving floating, so a second full-screen styling cannot
  // overwrite it with the screen's rectangle.
  if (!fullScreen_ && mode_ == PreviewMode::Floating) floatingGeometry_ = geometry();
  // Changing the flags of a shown window hides it; callers show it again afterwards.
  setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
  // The full-screen state is a request to the window manager; without one the window would keep its
  // floating size, so it takes the screen's geometry itself (first: a new geometry ends the state).
  if (target) setGeometry(target->geometry());
  setWindowState(Qt::WindowFullScreen);
  fullScreen_ = true;
}

void TViewControllerForm::StyleFloating() {
  const bool wasFullScreen = fullScreen_;
  fullScreen_ = false;
  setWindowFlags(Qt::Window);
  setWindowState(Qt::WindowNoState);
  // When it was not full screen, the window keeps its geometry.
  if (!wasFullScreen) return;
  // Back to the size it had floating, or the first floating size in the middle of the screen.
  if (floatingGeometry_.isValid()) {
    setGeometry(floatingGeometry_);
  } else if (QScreen* target = TargetScreen()) {
    // First float: 571x419 centred on the screen's available area.
    QRect centred(QPoint(), kFloatingSize);
    centred.moveCenter(target->availableGeometry().center());
    setGeometry(centred);
  }
}

// The window is hidden and refits are off while it is restyled, so the interim sizes cause no
// refits; the view is fitted once at the end.
void TViewControllerForm::SetFloating(bool floating) {
  hide();
  if (view_) view_->Hide();
  resizeHandlerOn_ = false;
  if (floating)
    StyleFloating();
  else
    StyleFullScreen();
  show();
  resizeHandlerOn_ = true;
  FitViewToContainer();
  actions_.FloatingWindowAction->setChecked(floating);
  mode_ = floating ? PreviewMode::Floating : PreviewMode::FullScreen;
}

void TViewControllerForm::FitViewToContainer() {
  if (view_ && !docked_) view_->SetBounds(container_->rect());
}

void TViewControllerForm::ClosePreviewer() {
  // A warm not yet begun is dropped; one in hand finishes on the warmer's thread.
  warmer_.Drop();
  closing_ = true;
  Undock();
  closing_ = false;
  view_.reset();
  hide();
  // Styled floating again, so the next Show starts from a floating window in the Hidden mode.
  StyleFloating();
  mode_ = PreviewMode::Hidden;
  actions_.UpdateActionStates();
}

void TViewControllerForm::ReleaseView() {
  Undock();
  view_.reset();
  Node = nullptr;
  actions_.UpdateActionStates();
}

// A bitmap preview matches no node; otherwise Node or the node the view holds counts.
bool TViewControllerForm::Shows(const TVLNodeData& node) const {
  if (ShowsBitmap) return false;
  return Node == &node || (view_ && view_->Node == &node);
}

void TViewControllerForm::RequestClose() {
  // Queued so the mouse event asking for it finishes before the view may be destroyed.
  QMetaObject::invokeMethod(
      this, [this] { HandleCloseRequest(); }, Qt::QueuedConnection);
}

void TViewControllerForm::HandleCloseRequest() {
  // A docked or empty previewer ignores the request.
  if (docked_ || !view_) return;
  actions_.FullScreenAction->setChecked(false);
  // Show with reuse and dock puts the present view back into the panel instead of closing.
  if (DockOnClose && !ShowsBitmap && actions_.Host().ViewerPreferences().EmbedWhenClosed)
    Show(true, true);
  else
    ClosePreviewer();
}

void TViewControllerForm::SetMenuVisible() {
  // Docked, the menu and both tool bars hide whatever Show Menu says.
  const bool visible = actions_.ShowMenuAction->isChecked() && !docked_;
  menuBar_->setVisible(visible);
  toolBar_->parentWidget()->setVisible(visible);
}

// Example: Enlarge and Shrink both checked give kFitBoth; neither gives kFitNone.
int TViewControllerForm::FitMode() const {
  const bool enlarge = actions_.EnlargeToFitAction->isChecked();
  const bool shrink = actions_.ShrinkToFitAction->isChecked();
  if (enlarge && shrink) return TGenericViewForm::kFitBoth;
  if (enlarge) return TGenericViewForm::kFitEnlarge;
  if (shrink) return TGenericViewForm::kFitShrink;
  return TGenericViewForm::kFitNone;
}

void TViewControllerForm::ApplySettingsToView() {
  if (view_) {
    view_->SetFitMode(FitMode());
    view_->SetQuality(actions_.EnhanceAction->isChecked());
    view_->SetCenter(actions_.CenterAction->isChecked());
    view_->SetTile(actions_.TileAction->isChecked());
  }
  SetMenuVisible();
}

// Only sets the check marks; ApplySettingsToView passes them on to the view.
void TViewControllerForm::LoadPreferences() {
  const TViewerPreferences prefs = actions_.Host().ViewerPreferences();
  actions_.EnlargeToFitAction->setChecked(prefs.EnlargeToFit);
  actions_.ShrinkToFitAction->setChecked(prefs.ShrinkToFit);
  actions_.EnhanceAction->setChecked(prefs.Quality);
  actions_.CenterAction->setChecked(prefs.Center);
  actions_.TileAction->setChecked(prefs.Tile);
  actions_.QuitOnClickAction->setChecked(prefs.QuitOnClick);
  actions_.ShowMenuAction->setChecked(prefs.ShowMenu);
}

void TViewControllerForm::KeepCurrentPicture() {
  // Only an image view has a picture to keep; other views leave PreviousPicture as it is.
  if (auto* imageView = dynamic_cast<TViewImageForm*>(view_.get())) PreviousPicture = imageView->GetPicture();
}

void TViewControllerForm::WarmAhead(TVLNodeData* node) {
  // Nothing is queued when the transition is not fixed; a new request replaces one still waiting.
  if (const std::optional<vl::viewers::WarmRequest> request = vl::viewers::TransitionToWarm(node))
    warmer_.Warm(*request);
}

void TViewControllerForm::ViewClicked(bool onlyWithQuitOnClick) {
  // Docked, a click closes nothing. Its request is not even posted: served after a double click has
  // taken the view full screen, it would close that at once.
  if (busy_ || docked_) return;
  if (onlyWithQuitOnClick && !actions_.QuitOnClickAction->isChecked()) return;
  RequestClose();
}

void TViewControllerForm::ViewDoubleClicked() {
  // Only the docked view goes full screen on a double click; undocked it does nothing here.
  if (docked_) actions_.FullScreenAction->trigger();
}

void TViewControllerForm::RubberBandZoomed(bool pending) {
  // A pending zoom turns Enhance on when the auto-enhance preference asks and it is off; the Zoom
  // Rect check is cleared in every case.
  if (pending && !actions_.EnhanceAction->isChecked() &&
      actions_.Host().ViewerPreferences().AutoEnhanceOnZoomRect)
    actions_.EnhanceAction->trigger();
  actions_.ZoomRectAction->setChecked(false);
}

void TViewControllerForm::SettingsChanged() {
  actions_.UpdateActionStates();
}

bool TViewControllerForm::eventFilter(QObject* watched, QEvent* event) {
  // The base result is returned, so the container still gets every event.
  if (watched == container_ && event->type() == QEvent::Resize && resizeHandlerOn_) FitViewToContainer();
  return QWidget::eventFilter(watched, event);
}

void TViewControllerForm::closeEvent(QCloseEvent* event) {
  ClosePreviewer();
  event->accept();
}

void TViewControllerForm::contextMenuEvent(QContextMenuEvent* event) {
  // Reached only for this window's own area; the docked control uses its custom menu connection.
  popupWhenFloating_->exec(event->globalPos());
}
