#include "editor/viewers/ViewerActions_VL.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QToolBar>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/ListViewScrollBox.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/project/ProjectDocument_VL.h"
#include "editor/viewers/GenericViewF_VL.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerHost_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "pool/Assert.h"

bool DeletingFromPreviewer = false;

namespace {

TViewerActions* instance = nullptr;

constexpr const char* kSettingsNotice =
    "You have just changed a setting for the Preview Window. Whenever you display another thumbnail, the "
    "settings will revert to the default settings set in the Preferences window under the Previewer tab";
constexpr const char* kMenuNotice = "You can use the popup menu to display the menu once again";

// Sets the flag for the length of a delete, however it ends.
class DeletingScope {
 public:
  DeletingScope() { DeletingFromPreviewer = true; }
  ~DeletingScope() { DeletingFromPreviewer = false; }
  DeletingScope(const DeletingScope&) = delete;
  DeletingScope& operator=(const DeletingScope&) = delete;
};

// A picture slide of a project: the node the aspect commands change.
TImageNodeData* AspectNode(TVLNodeData* node) {
  if (!node || dynamic_cast<TFrameNodeData*>(node)) return nullptr;
  return dynamic_cast<TImageNodeData*>(node);
}

// A modal window (an editor waiting for its test run, a page's View button) blocks the input of
// every window outside it; the previewer shown over one must be modal itself, or nothing could
// close it. Takes effect at the next show, so a shown previewer is left as it is.
void FollowModality(QWidget& previewer) {
  if (previewer.isVisible()) return;
  QWidget* modal = QApplication::activeModalWidget();
  previewer.setWindowModality(modal != nullptr && modal != &previewer ? Qt::ApplicationModal : Qt::NonModal);
}

}  // namespace

TViewerActions* ViewerActions() {
  return instance;
}

namespace vl::viewers {

unsigned PreviewKinds() {
  return (1u << TVLNodeData::KindSlide) | (1u << TVLNodeData::KindImage) | (1u << TVLNodeData::KindFrame);
}

bool IsUneditedSlide(const TVLNodeData* node) {
  auto* slide = dynamic_cast<const TSlideNodeData*>(node);
  return slide != nullptr && slide->GetObjectCount() == 0;
}

bool CanPreview(const TVLNodeData* node) {
  // Picture and frame nodes have a view (TViewImageForm, TViewFrameForm); sounds have none.
  return dynamic_cast<const TImageNodeData*>(node) != nullptr && !IsUneditedSlide(node);
}

ActionStates UpdateActionStates(const ViewerState& s) {
  ActionStates a;
  const bool active = s.previewerExists && s.hasView && !s.busy;
  a.zoomIn = active && s.canZoomIn;
  a.zoomOut = active && s.canZoomOut;
  a.zoomRect = active && s.canZoomRect;
  a.adjust = active && s.canAdjust;
  a.floating = active;
  a.next = active && !s.docked && s.hasIndex && s.hasNext;
  a.previous = active && !s.docked && s.hasIndex && s.hasPrevious;
  a.deleteFile = s.previewerExists && !s.showsBitmap && !s.editorOwnsNode;
  a.deleteSlide = s.previewerExists && !s.showsBitmap && s.projectActive && !s.editorOwnsNode;
  return a;
}

}  // namespace vl::viewers

TViewerActions::TViewerActions(TViewerHost& host, QObject* parent)
    : QObject(parent), host_(host), commands_(ViewerCommandTable(), this, TCommandHint::StatusAndToolTip) {
  using C = TViewerCommandId;
  ViewPrevNodeAction = commands_.Action(C::Previous);
  ViewNextNodeAction = commands_.Action(C::Next);
  ZoomInAction = commands_.Action(C::ZoomIn);
  ZoomOutAction = commands_.Action(C::ZoomOut);
  ZoomRectAction = commands_.Action(C::ZoomRect);
  ZoomRevertToNormalAction = commands_.Action(C::ZoomOneToOne);
  EnhanceAction = commands_.Action(C::Enhance);
  FloatingWindowAction = commands_.Action(C::FloatingWindow);
  EnlargeToFitAction = commands_.Action(C::EnlargeToFit);
  ShrinkToFitAction = commands_.Action(C::ShrinkToFit);
  CenterAction = commands_.Action(C::Center);
  TileAction = commands_.Action(C::Tile);
  QuitOnClickAction = commands_.Action(C::QuitOnClick);
  PrefsAction = commands_.Action(C::Preferences);
  ShowMenuAction = commands_.Action(C::ShowMenu);
  CloseAction = commands_.Action(C::Close);
  FullScreenAction = commands_.Action(C::FullScreen);
  CloseDockedAction = commands_.Action(C::CloseDocked);
  DeleteFileAction = commands_.Action(C::DeleteFile);
  DeleteSlideInPrjAction = commands_.Action(C::DeleteSlide);
  AspectTopAction = commands_.Action(C::AspectTop);
  AspectBottomAction = commands_.Action(C::AspectBottom);
  AspectLeftAction = commands_.Action(C::AspectLeft);
  AspectRightAction = commands_.Action(C::AspectRight);
  AspectNoneAction = commands_.Action(C::AspectNone);
  // Nowhere but in the previewer's own window (which adds them) do these keys mean anything.
  for (QAction* action : AllActions()) action->setShortcutContext(Qt::WindowShortcut);

  dockedMenu_ = std::make_unique<QMenu>();
  dockedMenu_->addActions(
      {FullScreenAction, ZoomRectAction, ZoomRevertToNormalAction, ZoomInAction, ZoomOutAction});
  QMenu* switches = dockedMenu_->addMenu("Switches");
  switches->addActions({EnlargeToFitAction, ShrinkToFitAction, CenterAction, TileAction, EnhanceAction});
  dockedMenu_->addActions({PrefsAction, CloseDockedAction});

  Inform = [](const std::string& text) { PrjMsgViewer().Info(text, true); };
  Connect();
  instance = this;
  UpdateActionStates();
}

TViewerActions::~TViewerActions() {
  previewer_.reset();
  FollowList(nullptr);
  if (instance == this) instance = nullptr;
}

std::vector<QAction*> TViewerActions::AllActions() const {
  return commands_.All();
}

QAction* TViewerActions::Proxy(QAction* source, QWidget* owner) {
  auto* proxy = new QAction(source->text(), owner);
  owner->addAction(proxy);
  proxy->setToolTip(source->toolTip());
  proxy->setStatusTip(source->statusTip());
  proxy->setCheckable(source->isCheckable());
  auto follow = [source, proxy] {
    proxy->setEnabled(source->isEnabled());
    proxy->setChecked(source->isChecked());
    proxy->setIcon(source->icon());
  };
  follow();
  connect(source, &QAction::changed, proxy, follow);
  connect(proxy, &QAction::triggered, source, [source, follow] {
    source->trigger();
    follow();
  });
  return proxy;
}

QMenu* TViewerActions::MakeZoomMenu(QWidget* parent) {
  auto* menu = new QMenu("Zoom", parent);
  for (QAction* action : {ZoomInAction, ZoomOutAction, ZoomRectAction, ZoomRevertToNormalAction})
    Proxy(action, menu);
  return menu;
}

QMenu* TViewerActions::MakeSwitchesMenu(QWidget* parent) {
  auto* menu = new QMenu("Switches", parent);
  for (QAction* action : {EnlargeToFitAction, ShrinkToFitAction, CenterAction, TileAction})
    Proxy(action, menu);
  menu->addSeparator();
  Proxy(EnhanceAction, menu);
  return menu;
}

std::vector<QAction*> TViewerActions::ToolBarActions() const {
  return {ZoomInAction,  ZoomOutAction,      ZoomRectAction,   ZoomRevertToNormalAction,
          EnhanceAction, EnlargeToFitAction, ShrinkToFitAction};
}

std::vector<QAction*> TViewerActions::FillToolBar(QToolBar& bar) {
  std::vector<QAction*> items;
  for (QAction* action : ToolBarActions()) items.push_back(Proxy(action, &bar));
  return items;
}

void TViewerActions::Connect() {
  auto on = [this](QAction* action, auto handler) { connect(action, &QAction::triggered, this, handler); };
  on(ViewPrevNodeAction, [this] { Step(false); });
  on(ViewNextNodeAction, [this] { Step(true); });
  on(ZoomRectAction, [this] {
    DisableFitModes();
    ZoomRectAction->setChecked(true);
    if (HasView()) previewer_->View()->StartZoomRect();
    UpdateActionStates();
  });
  auto zoom = [this](void (TGenericViewForm::*operation)()) {
    DisableFitModes();
    if (HasView()) (previewer_->View()->*operation)();
    UpdateActionStates();
  };
  on(ZoomInAction, [zoom] { zoom(&TGenericViewForm::ZoomIn); });
  on(ZoomOutAction, [zoom] { zoom(&TGenericViewForm::ZoomOut); });
  on(ZoomRevertToNormalAction, [zoom] { zoom(&TGenericViewForm::ZoomOneToOne); });
  auto setting = [this](void (TGenericViewForm::*operation)(bool), QAction* action) {
    if (HasView()) (previewer_->View()->*operation)(action->isChecked());
    UpdateActionStates();
    SettingsNotice();
  };
  on(EnhanceAction, [this, setting] { setting(&TGenericViewForm::SetQuality, EnhanceAction); });
  on(CenterAction, [this, setting] { setting(&TGenericViewForm::SetCenter, CenterAction); });
  on(TileAction, [this, setting] { setting(&TGenericViewForm::SetTile, TileAction); });
  auto fit = [this] {
    if (HasView()) previewer_->View()->SetFitMode(previewer_->FitMode());
    UpdateActionStates();
    SettingsNotice();
  };
  on(EnlargeToFitAction, fit);
  on(ShrinkToFitAction, fit);
  on(ShowMenuAction, [this] {
    // Qt has already toggled it: unchecked now means the menu is about to go.
    if (!ShowMenuAction->isChecked() && Inform) Inform(kMenuNotice);
    if (previewer_) previewer_->SetMenuVisible();
    UpdateActionStates();
    SettingsNotice();
  });
  on(FloatingWindowAction, [this] {
    if (previewer_) previewer_->SetFloating(FloatingWindowAction->isChecked());
    UpdateActionStates();
  });
  on(FullScreenAction, [this] {
    FloatingWindowAction->setChecked(false);
    FullScreenAction->setChecked(true);
    if (previewer_) previewer_->Show(true, false);
  });
  on(CloseAction, [this] {
    if (previewer_) previewer_->RequestClose();
  });
  on(CloseDockedAction, [this] { host_.RunCommand("Preview"); });
  on(PrefsAction, [this] { host_.OpenPreferences("Slide &Previewer"); });
  on(DeleteFileAction, [this] { DeleteFile(); });
  on(DeleteSlideInPrjAction, [this] { DeleteSlide(); });
  for (QAction* aspect :
       {AspectTopAction, AspectBottomAction, AspectLeftAction, AspectRightAction, AspectNoneAction})
    on(aspect, [this, aspect] { AspectChanged(aspect); });
}

TViewControllerForm& TViewerActions::EnsurePreviewer() {
  if (!previewer_) previewer_ = std::make_unique<TViewControllerForm>(*this);
  return *previewer_;
}

void TViewerActions::ViewCurrentThumbnail(bool dockAllowed) {
  TViewControllerForm& p = EnsurePreviewer();
  p.ShowsBitmap = false;
  p.DockOnClose = dockAllowed;
  FollowList(host_.ActiveListView());
  SetCurrentIndex(list_ ? list_->CurrentIndex() : -1);
  FollowModality(p);
  p.Show(false, dockAllowed && !FullScreenAction->isChecked());
  WarmNext();
}

void TViewerActions::ViewFrameNode(TVLNodeData* node, bool dockAllowed) {
  TViewControllerForm& p = EnsurePreviewer();
  p.ShowsBitmap = false;
  SetCurrentIndex(-1);
  p.Node = node;
  FollowModality(p);
  p.Show(false, dockAllowed && !FullScreenAction->isChecked());
}

void TViewerActions::ViewBitmap(const vl::Bitmap32& picture) {
  TViewControllerForm& p = EnsurePreviewer();
  FullScreenAction->setChecked(true);
  p.ShowsBitmap = true;
  p.Bitmap = picture;
  SetCurrentIndex(-1);
  FollowModality(p);
  p.Show(false, false);
}

bool TViewerActions::HasView() const {
  return previewer_ && previewer_->HasView();
}

void TViewerActions::ClosePreviewer() {
  if (previewer_) previewer_->ClosePreviewer();
}

void TViewerActions::FreePreviewer() {
  previewer_.reset();
  UpdateActionStates();
}

void TViewerActions::SetEditorOwnsNode(bool owns) {
  editorOwnsNode_ = owns;
  UpdateActionStates();
}

void TViewerActions::PreferencesChanged() {
  if (!HasView()) return;
  if (host_.ViewerPreferences().DualView) previewer_->KeepCurrentPicture();
  previewer_->LoadPreferences();
  previewer_->ApplySettingsToView();
  UpdateActionStates();
}

void TViewerActions::FollowList(TVL_ListViewScrollBox* list) {
  if (list == list_) return;
  if (list_ != nullptr) {
    list_->OnItemsReleasing = nullptr;
    list_->OnItemReleasing = nullptr;
  }
  list_ = list;
  if (list_ != nullptr) {
    list_->OnItemsReleasing = [this] { ListReleasing(); };
    list_->OnItemReleasing = [this](const TVLNodeData& node) { ItemReleasing(node); };
  }
}

void TViewerActions::ListReleasing() {
  // Called while the list clears its items or is destroyed: nothing of it may be read from here on,
  // also not by the state update that the change of selection brings next.
  const bool showsItem = index_ >= 0 && previewer_ && !previewer_->ShowsBitmap;
  // Its members still live while it tells: it must not tell of its items again.
  list_->OnItemReleasing = nullptr;
  list_ = nullptr;
  index_ = -1;
  // The node shown goes with its item (a browser's) or with the project (the strip's): the previewer
  // does not keep showing it, as after an Undo. Without an item shown, Next and Previous are off already.
  if (showsItem) FreePreviewer();
}

void TViewerActions::ItemReleasing(const TVLNodeData& node) {
  if (!previewer_ || !previewer_->Shows(node)) return;
  // The view gives the node's objects back as it goes: it must go while the node still lives. The
  // previewer's own delete keeps the window for the item shown next (AfterDelete); any other closes
  // it, as the main window's delete commands do.
  if (DeletingFromPreviewer)
    previewer_->ReleaseView();
  else
    FreePreviewer();
}

void TViewerActions::SetCurrentIndex(int index) {
  index_ = list_ ? index : -1;
  if (!previewer_) return;
  if (index_ < 0) {
    previewer_->Node = nullptr;
  } else {
    TVLNodeIconView* item = list_->Items(index_);
    previewer_->Node = item ? item->NodeData() : nullptr;
  }
}

void TViewerActions::UpdateActionStates() {
  vl::viewers::ViewerState s;
  s.previewerExists = previewer_ != nullptr;
  if (previewer_) {
    s.hasView = previewer_->HasView();
    s.busy = previewer_->Busy();
    s.docked = previewer_->Docked();
    s.showsBitmap = previewer_->ShowsBitmap;
    if (const TGenericViewForm* view = previewer_->View()) {
      s.canZoomIn = view->CanZoomIn();
      s.canZoomOut = view->CanZoomOut();
      s.canZoomRect = view->CanZoomRect();
      s.canAdjust = view->CanAdjust();
    }
  }
  s.hasIndex = list_ && index_ >= 0;
  if (s.hasIndex) {
    s.hasNext = StepTarget(true) >= 0;
    s.hasPrevious = StepTarget(false) >= 0;
  }
  s.projectActive = host_.IsProjectActive();
  s.editorOwnsNode = editorOwnsNode_;

  const vl::viewers::ActionStates a = vl::viewers::UpdateActionStates(s);
  ZoomInAction->setEnabled(a.zoomIn);
  ZoomOutAction->setEnabled(a.zoomOut);
  ZoomRevertToNormalAction->setEnabled(a.zoomOut);
  ZoomRectAction->setEnabled(a.zoomRect);
  for (QAction* action : {EnhanceAction, EnlargeToFitAction, ShrinkToFitAction, CenterAction, TileAction})
    action->setEnabled(a.adjust);
  for (QAction* action : {FloatingWindowAction, CloseAction, FullScreenAction})
    action->setEnabled(a.floating);
  ViewNextNodeAction->setEnabled(a.next);
  ViewPrevNodeAction->setEnabled(a.previous);
  DeleteFileAction->setEnabled(a.deleteFile);
  DeleteSlideInPrjAction->setEnabled(a.deleteSlide);
}

void TViewerActions::SettingsNotice() {
  if (Inform) Inform(kSettingsNotice);
}

void TViewerActions::DisableFitModes() {
  for (QAction* action : {EnlargeToFitAction, ShrinkToFitAction})
    if (action->isChecked()) action->trigger();
}

void TViewerActions::Step(bool forward) {
  VL_ASSERT(list_ && index_ >= 0, "The previewer steps only through a list");
  const int next = StepTarget(forward);
  if (next < 0) return;
  SetCurrentIndex(next);
  FullScreenAction->setChecked(true);
  previewer_->Show(false, false);
  // The list's selection follows to the item shown (stepping over the kinds skipped).
  list_->SelectItem(next, true, Qt::NoModifier, false);
  WarmNext();
}

int TViewerActions::StepTarget(bool forward) const {
  const unsigned kinds = vl::viewers::PreviewKinds();
  for (int i = index_;;) {
    i = forward ? list_->NextIndexOfKinds(i, kinds) : list_->PrevIndexOfKinds(i, kinds);
    if (i < 0 || !vl::viewers::IsUneditedSlide(list_->Items(i)->NodeData())) return i;
  }
}

void TViewerActions::WarmNext() {
  if (!previewer_ || !list_ || index_ < 0) return;
  const int next = StepTarget(true);
  if (next < 0) return;
  if (TVLNodeIconView* item = list_->Items(next)) previewer_->WarmAhead(item->NodeData());
}

void TViewerActions::DeleteFile() {
  VL_ASSERT(previewer_ && !previewer_->ShowsBitmap, "A bare picture has no file to delete");
  {
    DeletingScope deleting;
    if (host_.IsBrowserActive())
      host_.RunCommand("&Delete");
    else if (host_.IsProjectActive())
      host_.RunCommand("&Delete File");
  }
  AfterDelete();
}

void TViewerActions::DeleteSlide() {
  VL_ASSERT(previewer_ && !previewer_->ShowsBitmap, "A bare picture is no slide");
  VL_ASSERT(host_.IsProjectActive(), "Slides are deleted from the project's strip");
  {
    DeletingScope deleting;
    host_.RunCommand("Delete Slide");
  }
  AfterDelete();
}

void TViewerActions::AfterDelete() {
  UpdateActionStates();
  if (!previewer_) return;
  SetCurrentIndex(list_ ? list_->CurrentIndex() : -1);
  if (index_ >= 0 && !vl::viewers::CanPreview(previewer_->Node)) {
    // The item that took the place of the one deleted has nothing to show (a sound, a template slide
    // never opened): the previewer goes on as Next does, past such items, else back as Previous does,
    // and the selection follows.
    int target = StepTarget(true);
    if (target < 0) target = StepTarget(false);
    SetCurrentIndex(target);
    if (index_ >= 0) list_->SelectItem(index_, true, Qt::NoModifier, false);
  }
  if (index_ < 0) {
    // Nothing is left to show. A view that went with its item has nothing to dock again either.
    if (previewer_->HasView())
      previewer_->RequestClose();
    else
      previewer_->ClosePreviewer();
    return;
  }
  FullScreenAction->setChecked(true);
  previewer_->Show(false, false);
  WarmNext();
}

bool TViewerActions::AspectApplicable() const {
  return previewer_ && previewer_->Node && previewer_->Node->GetOwner() != nullptr;
}

void TViewerActions::AspectChanged(QAction* action) {
  // Each pair of sides is one choice: checking one side clears the other (and the centre).
  const bool vertical =
      action == AspectTopAction || action == AspectBottomAction || action == AspectNoneAction;
  const bool checked = action->isChecked();
  if (vertical) {
    for (QAction* other : {AspectTopAction, AspectBottomAction, AspectNoneAction})
      if (other != action) other->setChecked(false);
  } else {
    for (QAction* other : {AspectLeftAction, AspectRightAction})
      if (other != action) other->setChecked(false);
  }
  action->setChecked(checked);
  TImageNodeData* node = AspectApplicable() ? AspectNode(previewer_->Node) : nullptr;
  if (!node) return;
  // 1 for the first side of the pair, 2 for the second, 0 for neither.
  const auto sideOf = [](const QAction* first, const QAction* second) {
    return first->isChecked() ? 1 : second->isChecked() ? 2 : 0;
  };
  const int side =
      vertical ? sideOf(AspectBottomAction, AspectTopAction) : sideOf(AspectLeftAction, AspectRightAction);
  if (side == (vertical ? node->GetAspectSelectedSideY() : node->GetAspectSelectedSideX())) return;
  const auto setSide = [&] {
    if (vertical)
      node->SetAspectSelectedSideY(side);
    else
      node->SetAspectSelectedSideX(side);
  };
  // A change of the project's slide is a step of its own: an Undo of an earlier command must not
  // take it back unseen.
  TProjectDocument* document = host_.OpenDocument();
  if (document != nullptr && node->GetOwner() == &document->Project()) {
    const TProjectEdit edit = document->Edit(ThumbnailCaption(action->text().toStdString()));
    setSide();
  } else {
    setSide();
  }
}

void TViewerActions::UpdateAspectActions() {
  const bool applicable = AspectApplicable();
  if (previewer_) previewer_->SetAdjustVisible(applicable);
  TImageNodeData* node = applicable ? AspectNode(previewer_->Node) : nullptr;
  if (!node) return;
  for (QAction* action : {AspectTopAction, AspectBottomAction, AspectLeftAction, AspectRightAction})
    action->setChecked(false);
  const int y = node->GetAspectSelectedSideY();
  const int x = node->GetAspectSelectedSideX();
  AspectBottomAction->setChecked(y == 1);  // "Cut from top"
  AspectTopAction->setChecked(y == 2);     // "Cut from bottom"
  AspectLeftAction->setChecked(x == 1);    // "Cut from right side"
  AspectRightAction->setChecked(x == 2);   // "Cut from left side"
}
