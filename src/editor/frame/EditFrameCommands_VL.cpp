/*
 * Holds the design state over one frame node and runs the frame editor's commands on it. Open
 * restores the default objects, builds the designer, host control and surface in SetupDesign, and
 * renders. The designer's callbacks route moves, resizes, creates and selection back into
 * Rerender, MarkModified and UpdateActions. Forms and the previewer are reached through
 * FrameEditorHooks; each command calls the current hook and then applies its result:
 * ApplyObjectChange for property forms, a layout pass for anchors. BusyCount counts running
 * commands, so a close asked for meanwhile runs through OnIdleAfterBusy only once the count is
 * back at zero.
 */
#include "editor/frame/EditFrameCommands_VL.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include "editor/base/AppError_Prj.h"
#include "editor/frame/EditObject_VL.h"
#include "editor/frame/FrameEditControl_VL.h"
#include "editor/frame/kestroControlsDesigner.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/NodeViewControl_VL.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "pool/Assert.h"

// The standard hooks open their forms over the active window. ShowTestRun returns null when there
// is no viewer, so RunTest skips its wait.
TFrameEditorHooks TFrameEditorHooks::Standard() {
  TFrameEditorHooks hooks;
  hooks.EditObject = [](TVLObject& object, TFrameNodeData&, const TObjectFormHost& host) {
    return ::EditObject(object, QApplication::activeWindow(), host);
  };
  hooks.EditAnchors = [](TVLObject& object, TFrameNodeData&) {
    return EditObjectAnchors(object, QApplication::activeWindow(), "Edit Anchors");
  };
  hooks.ShowTestRun = [](TFrameNodeData& node) -> QWidget* {
    TViewerActions* viewer = ViewerActions();
    if (!viewer) return nullptr;
    viewer->ViewFrameNode(&node, false);
    return viewer->Previewer();
  };
  return hooks;
}

TFrameEditorHooks& FrameEditorHooks() {
  // Built once, on first use. Its entries can be replaced, and each command reads the current
  // entry when it runs.
  static TFrameEditorHooks hooks = TFrameEditorHooks::Standard();
  return hooks;
}

// Counts a running command; when the last one ends and a close waited for it, the close goes on.
class TEditFrameCommands::BusyCount {
 public:
  explicit BusyCount(TEditFrameCommands& owner) : owner_(owner) { ++owner_.busy_; }
  // The destructor runs on every exit path, including exceptions, and only the count reaching zero
  // schedules the waiting close.
  ~BusyCount() {
    if (--owner_.busy_ == 0 && owner_.OnIdleAfterBusy) {
      // Queued: the command's own stack unwinds before the window goes.
      QTimer::singleShot(0, &owner_, [o = &owner_] {
        // Checked again when the timer fires: a command started in between keeps the close waiting
        // until that command ends too.
        if (!o->Busy() && o->OnIdleAfterBusy) o->OnIdleAfterBusy();
      });
    }
  }
  // A copy would decrement the count twice for one increment.
  BusyCount(const BusyCount&) = delete;
  BusyCount& operator=(const BusyCount&) = delete;

 private:
  TEditFrameCommands& owner_;
};

namespace {

// Ends a nested event loop when the watched window hides or goes away.
class HideWatcher : public QObject {
 public:
  // The destroyed connection ends the loop when the window is deleted without a Hide event.
  HideWatcher(QWidget& window, QEventLoop& loop) : loop_(loop) {
    window.installEventFilter(this);
    connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
  }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) loop_.quit();
    // Returning false lets the Hide event still reach the window.
    return false;
  }

 private:
  QEventLoop& loop_;
};

}  // namespace

TEditFrameCommands::TEditFrameCommands(TFrameNodeData& node, QWidget* surfaceParent, QObject* parent)
    : QObject(parent),
      node_(node),
      surfaceParent_(surfaceParent),
      commands_(FrameCommandTable(), this, TCommandHint::StatusTip) {
  using C = TFrameCommandId;
  EditPropertiesAction = commands_.Action(C::EditProperties);
  EditAnchorsAction = commands_.Action(C::EditAnchors);
  DeleteAction = commands_.Action(C::DeleteObject);
  AddTextAction = commands_.Action(C::AddText);
  AddImageAction = commands_.Action(C::AddImage);
  AddBorderAction = commands_.Action(C::AddBorder);
  AddSpaceAction = commands_.Action(C::AddSpace);
  EditBackgroundAction = commands_.Action(C::EditBackground);
  RunTestAction = commands_.Action(C::RunTest);
  PaintTestModeAction = commands_.Action(C::PaintTestMode);
  // The action starts out matching the current PaintTestMode; later toggles go through
  // SetPaintTestMode.
  PaintTestModeAction->setChecked(PaintTestMode);
  LayoutRenderAction = commands_.Action(C::LayoutRender);
  ShowTestMenuAction = commands_.Action(C::ShowTestMenu);
  // Border and simple objects are not offered in the menus.
  AddBorderAction->setVisible(false);
  AddSpaceAction->setVisible(false);

  connect(EditPropertiesAction, &QAction::triggered, this, [this] { EditObjectProperties(); });
  connect(EditAnchorsAction, &QAction::triggered, this, [this] { EditAnchors(); });
  connect(DeleteAction, &QAction::triggered, this, [this] { DeleteObject(); });
  connect(AddTextAction, &QAction::triggered, this, [this] { BeginAddObject(KindText); });
  connect(AddImageAction, &QAction::triggered, this, [this] { BeginAddObject(KindImage); });
  connect(AddBorderAction, &QAction::triggered, this, [this] { BeginAddObject(KindBorder); });
  connect(AddSpaceAction, &QAction::triggered, this, [this] { BeginAddObject(KindSpace); });
  connect(EditBackgroundAction, &QAction::triggered, this, [this] {
    if (designer_) designer_->Select(nullptr);
    EditBackground();
  });
  connect(RunTestAction, &QAction::triggered, this, [this] { RunTest(); });
  connect(PaintTestModeAction, &QAction::toggled, this, [this](bool on) { SetPaintTestMode(on); });
  connect(LayoutRenderAction, &QAction::triggered, this, [this] { LayoutRender(); });
}

TEditFrameCommands::~TEditFrameCommands() {
  // Tears down only when a design exists, so after Close this does nothing.
  if (Designing()) TearDownDesign();
}

vl::FrameEditWidget* TEditFrameCommands::Surface() const {
  // Null once the surface widget has been deleted, since surface_ is a QPointer.
  return static_cast<vl::FrameEditWidget*>(surface_.data());
}

bool TEditFrameCommands::RestoreDefaultObjects(TFrameNodeData& node) {
  TVLObjectList& objects = node.Objects();
  // Only positions 0 and 1 are checked; a frame whose first two entries are non-null is left
  // alone.
  if (objects.Count() >= 2 && objects.Get(0) && objects.Get(1)) return false;
  if (objects.Count() == 0) {
    node.CreateDefaultObjects();
    return true;
  }
  VL_ASSERT(objects.Count() == 1 && objects.Get(0), "The frame's first object is missing");
  // The border the default objects put inside the background, with no margins.
  TVLObject* background = objects.Get(0);
  // The new border is added under the background and anchored to all four of its sides, so after
  // Layout it fills the background.
  auto* border = dynamic_cast<TVLBorderObject*>(node.AddObject(TVLObject::TypeBorder, background));
  border->SetBorderSizes(0, 0, 0, 0);
  border->SetLeftAnchor(background, false);
  border->SetRightAnchor(background, false);
  border->SetTopAnchor(background, false);
  border->SetBottomAnchor(background, false);
  node.Layout();
  return true;
}

std::string TEditFrameCommands::CaptionFor(const TFrameNodeData& node) {
  std::string caption = tr("Edit Complex Slide").toStdString();
  const std::string signature = node.GetSignature();
  // An empty signature gives the unnamed caption.
  if (!signature.empty()) return caption + " - \"" + signature + "\"";
  return caption + " - (Unnamed Complex Slide)";
}

void TEditFrameCommands::Open() {
  // Restored objects count as a change to the node.
  if (RestoreDefaultObjects(node_)) MarkModified();
  SetupDesign();
  Rerender(nullptr);
  UpdateActions();
}

std::string TEditFrameCommands::Close() {
  if (Designing()) TearDownDesign();
  // Every object must have its own handlers back (the editor's objects have none).
  TVLObjectList& objects = node_.Objects();
  // Reports the first leftover found, checking objects in list order and OnClick before the mouse
  // handlers.
  for (int i = 0; i < objects.Count(); ++i) {
    const TVLObject* o = objects.Get(i);
    if (!o) continue;
    if (o->OnClick) return "OnClick assigned";
    if (o->OnMouseMove) return "OnMouseMove assigned";
    if (o->OnMouseDown) return "OnMouseDown assigned";
    if (o->OnMouseUp) return "OnMouseUp assigned";
  }
  return {};
}

void TEditFrameCommands::SetupDesign() {
  // A second call while designing does nothing, so RunTest can call this after tearing down.
  if (Designing()) return;
  VL_ASSERT(node_.Objects().Count() >= 2, "The frame has no objects to design");
  ShowObjectOutlines = true;
  designer_ = std::make_unique<TksControlsDesigner>();
  editControl_ = std::make_unique<TNodeViewControl>();
  auto* surface = new vl::FrameEditWidget(*editControl_, *designer_, surfaceParent_);
  surface_ = surface;
  // Sizes below 1 are raised to 1; for example, a frame width of 0 gives a surface 1 pixel wide.
  const int width = std::max(1, node_.GetFrameWidth());
  const int height = std::max(1, node_.GetFrameHeight());
  surface->setFixedSize(width, height);
  editControl_->SetBounds(0, 0, width, height);
  editControl_->OnClick = [](vl::Control&) {};
  editControl_->CheckerboardVisible = false;
  surface->OnObjectDoubleClick = [this](TVLObject& object) {
    // A double click opens the properties only for the object that is already selected.
    if (designer_ && designer_->Selected() == &object) EditObjectProperties();
  };

  TksControlsDesigner& d = *designer_;
  d.OnCreateControl = [this](vl::Control& parent, int x, int y) -> vl::Control* {
    return CreateObjectAt(parent, x, y);
  };
  d.OnSelect = [this](TksControlsDesigner&) { UpdateActions(); };
  d.OnBackgroundClick = [this](TksControlsDesigner&) { Rerender(nullptr); };
  // While resizing, only the handles and the surface are refreshed; OnResized commits the bounds,
  // re-renders and marks the change.
  d.OnResizing = [this](TksControlsDesigner& designer) {
    designer.PlaceHandles();
    if (Surface()) Surface()->repaint();
  };
  d.OnResized = [this](TksControlsDesigner& designer) {
    TVLObject* object = SelectedObject();
    if (!object) return;
    object->BoundsToProps();
    Rerender(object);
    designer.PlaceHandles();
    MarkModified();
  };
  d.OnMoving = [this](TksControlsDesigner&) {
    Rerender(SelectedObject());
    if (Surface()) Surface()->repaint();
  };
  d.OnMoved = [this](TksControlsDesigner&) {
    TVLObject* object = SelectedObject();
    if (!object) return;
    // A press that did not move the object changes nothing.
    const bool moved = object->Props.Value<"Left">()->GetInt() != object->Left() ||
                       object->Props.Value<"Top">()->GetInt() != object->Top();
    if (moved) object->BoundsToProps();
    Rerender(object);
    if (moved) MarkModified();
  };
  d.SetGrid(vl::design::Grid{false, 0, 0, 8, 8});

  editControl_->SetNode(&node_);
  TVLObjectList& objects = node_.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    if (TVLObject* o = objects.Get(i)) {
      // Every object is enabled and shown while designing.
      o->SetEnabled(true);
      o->Show();
    }
  }
  // Object 1 is the border inside the background: everything inside it can be designed, it and the
  // background cannot.
  TVLObject* root = objects.Get(1);
  d.SetRoot(root);
  DesignSelectedObject = root;
  if (PlaceSurface) PlaceSurface(surface);
  surface->show();
}

void TEditFrameCommands::TearDownDesign() {
  if (!Designing()) return;
  // A new object still waiting for its click is not made any more.
  if (OnHint) OnHint("");
  // Root and node are released before anything is deleted, and the surface, built over the control
  // and the designer, is deleted before either of them.
  designer_->SetRoot(nullptr);
  editControl_->SetNode(nullptr);
  node_.Unprepare();
  delete surface_.data();
  editControl_.reset();
  designer_.reset();
}

void TEditFrameCommands::Rerender(TVLObject* from) {
  BusyScope busy;
  // Objects are freed, laid out and rendered again from 'from' on; a null 'from' redoes the whole
  // frame.
  node_.FreeObjectsFrom(from);
  node_.Layout();
  node_.RenderObjectsFrom(from);
  node_.Objects().AutoSizeAll();
  if (editControl_) editControl_->Invalidate();
}

void TEditFrameCommands::ApplyObjectChange(TVLObject& object) {
  // Held for the whole change, including the transition, so a close waits for it.
  BusyCount busy(*this);
  node_.FreeObjectsFrom(&object);
  if (auto* text = dynamic_cast<TVLTextObject*>(&object)) text->SetTVTextBkgColor(text->GetBkgColor());
  vl::Control* selected = designer_ ? designer_->Selected() : nullptr;
  // The selection is dropped while the objects are hidden and reloaded, then restored at the end.
  if (designer_) designer_->Select(nullptr);
  TVLObjectList& objects = node_.Objects();
  // An object not in the list gives -1, raised to 0, so every object is hidden and shown again.
  const int index = std::max(0, objects.IndexOf(&object));
  for (int i = index; i < objects.Count(); ++i)
    if (TVLObject* o = objects.Get(i)) o->Hide();
  node_.LoadObjectsFrom(&object);
  objects.AutoSizeAll();
  node_.Layout();
  node_.RenderObjectsFrom(&object);
  // The object comes in as it will in the show; one cut short before must not turn this one into
  // the default wipe.
  TransitionAborted = false;
  vl::ObjectTransitionPlayer* previous = TVLMediaObject::TransitionPlayer;
  // The transition plays through the host control only when it has a Presenter; otherwise the
  // player is null during the call.
  TVLMediaObject::TransitionPlayer = editControl_ && editControl_->Presenter ? editControl_.get() : nullptr;
  // The previous player is restored on both the normal path and the throwing path.
  try {
    object.ShowObject(false, true);
  } catch (...) {
    TVLMediaObject::TransitionPlayer = previous;
    throw;
  }
  TVLMediaObject::TransitionPlayer = previous;
  // The object and those after it are shown again only after the object's transition has played.
  for (int i = index; i < objects.Count(); ++i)
    if (TVLObject* o = objects.Get(i)) o->Show();
  if (designer_) {
    designer_->Select(selected);
    designer_->PlaceHandles();
  }
}

std::string TEditFrameCommands::AddObjectHint(int kind) {
  // Any kind other than text, image or border is named space.
  const char* what = kind == KindText     ? "text"
                     : kind == KindImage  ? "picture"
                     : kind == KindBorder ? "border"
                                          : "space";
  return std::string("Click in the frame where the new ") + what + " object should go.";
}

void TEditFrameCommands::BeginAddObject(int kind) {
  // The kind is stored even without a designer; the next CreateObjectAt uses it.
  pendingKind_ = kind;
  if (!designer_) return;
  designer_->BeginCreate();
  if (OnHint) OnHint(AddObjectHint(kind));
}

TVLObject* TEditFrameCommands::CreateObjectAt(vl::Control& parent, int x, int y) {
  TVLObject* object = nullptr;
  switch (pendingKind_) {
    case KindSpace:
      object = node_.AddObject(TVLObject::TypeSimple, &parent);
      break;
    case KindBorder:
      object = node_.AddObject(TVLObject::TypeBorder, &parent);
      break;
    case KindImage:
      object = node_.AddObject(TVLObject::TypeImage, &parent);
      // New images and texts take their wipe group and wipe from inherited values.
      object->Props.Value<"WipeGroupIdx">()->SetInherited();
      object->Props.Value<"WipeIdx">()->SetInherited();
      break;
    case KindText: {
      auto* text = dynamic_cast<TVLTextObject*>(node_.AddObject(TVLObject::TypeText, &parent));
      text->SetText("<Replace text>");
      text->SetWidth(300);
      text->SetHeight(50);
      text->Props.Value<"WipeGroupIdx">()->SetInherited();
      text->Props.Value<"WipeIdx">()->SetInherited();
      object = text;
      break;
    }
    default:
      AppError().ProgError("A788545", "");
  }
  if (OnHint) OnHint("");
  object->SetLeft(x);
  object->SetTop(y);
  // The new object is brought to the front, then everything from it on is rendered.
  object->BringToFront();
  Rerender(object);
  UpdateActions();
  MarkModified();
  return object;
}

TVLObject* TEditFrameCommands::SelectedObject() const {
  return designer_ ? dynamic_cast<TVLObject*>(designer_->Selected()) : nullptr;
}

void TEditFrameCommands::UpdateActions() {
  TVLObject* selected = SelectedObject();
  if (OnObjectMenuEnabled) OnObjectMenuEnabled(selected != nullptr);
  // Properties are offered only for media objects; anchors for any selected object.
  EditPropertiesAction->setEnabled(dynamic_cast<TVLMediaObject*>(selected) != nullptr);
  EditAnchorsAction->setEnabled(selected != nullptr);
}

void TEditFrameCommands::EditBackground() {
  TVLObjectList& objects = node_.Objects();
  auto* background = objects.Count() > 0 ? dynamic_cast<TVLImageObject*>(objects.Get(0)) : nullptr;
  if (!background || !background->GetIsBackground())
    AppError().Warning("No background object.", "EditBackground");
  if (!FrameEditorHooks().EditObject) return;
  BusyCount busy(*this);
  // OK applies the form's values and marks the node. Cancel re-renders the whole frame to drop
  // whatever the form previewed.
  if (FrameEditorHooks().EditObject(*background, node_, FormHost())) {
    ApplyObjectChange(*background);
    MarkModified();
  } else {
    Rerender(nullptr);
  }
}

TObjectFormHost TEditFrameCommands::FormHost() {
  TObjectFormHost host;
  host.ApplyObjectChange = [this](TVLObject& object) { ApplyObjectChange(object); };
  // Each host entry checks editControl_ when called, so after teardown it reports false or does
  // nothing.
  host.CheckerboardVisible = [this] { return editControl_ && editControl_->CheckerboardVisible; };
  host.SetCheckerboardVisible = [this](bool visible) {
    if (!editControl_) return;
    editControl_->CheckerboardVisible = visible;
    editControl_->Invalidate();
  };
  return host;
}

void TEditFrameCommands::EditObjectProperties() {
  TVLObject* object = SelectedObject();
  if (!object || !FrameEditorHooks().EditObject) return;
  BusyCount busy(*this);
  if (FrameEditorHooks().EditObject(*object, node_, FormHost())) {
    ApplyObjectChange(*object);
    MarkModified();
  } else {
    Rerender(nullptr);
  }
}

void TEditFrameCommands::EditAnchors() {
  TVLObject* object = SelectedObject();
  if (!object || !FrameEditorHooks().EditAnchors) return;
  BusyCount busy(*this);
  // After OK, only a layout pass, auto size and repaint follow; the objects are not freed or
  // rendered again.
  if (!FrameEditorHooks().EditAnchors(*object, node_)) return;
  node_.Layout();
  node_.Objects().AutoSizeAll();
  if (editControl_) editControl_->Invalidate();
  if (designer_) designer_->PlaceHandles();
  MarkModified();
}

void TEditFrameCommands::DeleteObject() {
  TVLObject* object = SelectedObject();
  TVLObjectList& objects = node_.Objects();
  TVLObject* next = nullptr;
  if (object) {
    const int index = objects.IndexOf(object);
    // Re-rendering starts at the object after the deleted one; deleting the last object gives
    // null, and so a full re-render.
    next = index >= 0 && index + 1 < objects.Count() ? objects.Get(index + 1) : nullptr;
  }
  if (designer_) designer_->Select(nullptr);
  if (object && designer_) {
    // The designer lets go while the tree changes shape: the object goes with its own handlers, its
    // children move up to its parent, and everything is hooked again.
    vl::Control* root = designer_->Root();
    // The object is removed while the designer has no root, then the same root is set again.
    designer_->SetRoot(nullptr);
    objects.Remove(object);
    designer_->SetRoot(root);
  }
  Rerender(next);
  UpdateActions();
  if (object) MarkModified();
}

void TEditFrameCommands::RunTest() {
  BusyCount busy(*this);
  // The design is torn down before the test run and rebuilt afterwards, even when no previewer was
  // shown.
  TearDownDesign();
  QWidget* previewer = FrameEditorHooks().ShowTestRun ? FrameEditorHooks().ShowTestRun(node_) : nullptr;
  if (previewer && previewer->isVisible()) {
    QEventLoop loop;
    HideWatcher watcher(*previewer, loop);
    // Blocks here, with events still processed, until the previewer hides or is destroyed;
    // meanwhile the BusyCount keeps any close waiting.
    loop.exec();
  }
  SetupDesign();
  // The rebuilt design renders every object again.
  node_.RenderObjectsFrom(nullptr);
  UpdateActions();
}

void TEditFrameCommands::LayoutRender() {
  Rerender(SelectedObject());
}

void TEditFrameCommands::SetPaintTestMode(bool on) {
  PaintTestMode = on;
  if (editControl_) editControl_->Invalidate();
}

void TEditFrameCommands::MarkModified() {
  changed_ = true;
  // changed_ is never cleared by this class; the node's own modified flag is set as well.
  node_.SetModified(true);
}
