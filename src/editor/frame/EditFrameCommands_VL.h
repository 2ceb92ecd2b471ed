#pragma once
// The frame editor's working part: the design state over one frame node (the design surface, its host
// control and the controls designer), the commands of the editor's menus as actions (made from
// FrameCommandTable()), and what they do to the node. Every change lands in the node's objects at
// once; there is no copy to cancel back to. The editor window (EditFrameF_VL) is a thin shell over
// it; tests drive it without the window.

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "editor/base/CommandActions_VL.h"
#include "editor/frame/FrameCommandTable_VL.h"
#include "editor/frame/ObjectEditF_Prj.h"

class QAction;
class TFrameNodeData;
class TksControlsDesigner;
class TNodeViewControl;
class TVLObject;

namespace vl {
class Control;
class FrameEditWidget;
}  // namespace vl

// What the frame editor asks of other parts of the editor: the object forms and the previewer, which
// it reaches through these entries so that tests can stand in for them. They start out as the real
// ones; an empty entry makes its command do nothing.
struct TFrameEditorHooks {
  // Runs the property form for the object's type on the object; true on OK. The host re-renders the
  // object with the values the form shows (its Preview) and reaches the surface's checkerboard.
  std::function<bool(TVLObject& object, TFrameNodeData& node, const TObjectFormHost& host)> EditObject;
  // Runs the anchors form on the object (caption "Edit Anchors"); true on OK.
  std::function<bool(TVLObject& object, TFrameNodeData& node)> EditAnchors;
  // Shows the node in the previewer, not docked; returns the previewer's window, which the test run
  // waits on until it hides (null: nothing is shown).
  std::function<QWidget*(TFrameNodeData& node)> ShowTestRun;
  // The real entries.
  static TFrameEditorHooks Standard();
};
TFrameEditorHooks& FrameEditorHooks();

class TEditFrameCommands : public QObject {
 public:
  // Kinds of the object the next click creates.
  static constexpr int KindSpace = 0;
  static constexpr int KindBorder = 1;
  static constexpr int KindImage = 2;
  static constexpr int KindText = 3;

  // node is not owned and must outlive the commands. The design surface is made with surfaceParent as
  // parent (none: a window of its own) and handed to PlaceSurface when that is set.
  TEditFrameCommands(TFrameNodeData& node, QWidget* surfaceParent, QObject* parent = nullptr);
  ~TEditFrameCommands() override;

  // A frame needs its background and the border inside it to be designed. A frame with none of them
  // gets both back, one with the background alone gets the border back; true when objects were added.
  static bool RestoreDefaultObjects(TFrameNodeData& node);
  // The caption of the editor window for the node.
  static std::string CaptionFor(const TFrameNodeData& node);
  // What the window says while a new object of the kind waits for its click.
  static std::string AddObjectHint(int kind);

  // Starts editing: default objects restored where missing, design set up, everything rendered.
  void Open();
  // Ends editing: design torn down. Returns the handler leftovers found on the objects (empty when
  // every object has its own handlers back).
  std::string Close();

  void SetupDesign();
  void TearDownDesign();
  bool Designing() const { return designer_ != nullptr; }
  // Frees, lays out and renders the objects from the object on (none: all) and repaints.
  void Rerender(TVLObject* from);
  // After an object form returned OK or previewed: the object and everything after it are loaded,
  // laid out and rendered again, and the object comes in with its transition.
  void ApplyObjectChange(TVLObject& object);
  void BeginAddObject(int kind);
  // The designer's create event: a new object of the pending kind inside parent at (x, y).
  TVLObject* CreateObjectAt(vl::Control& parent, int x, int y);
  TVLObject* SelectedObject() const;
  void UpdateActions();

  void EditBackground();
  void EditObjectProperties();
  void EditAnchors();
  void DeleteObject();
  // Tears the design down, shows the node in the previewer, waits until the previewer hides and sets
  // the design up again.
  void RunTest();
  void LayoutRender();
  void SetPaintTestMode(bool on);

  // The node was changed through the editor.
  bool Changed() const { return changed_; }
  // A command is running (a form, a test run or a transition); closing must wait for it.
  bool Busy() const { return busy_ > 0; }
  // Called once the running command has ended, when a close was asked for meanwhile.
  std::function<void()> OnIdleAfterBusy;
  // Puts a new design surface where the window shows it (the scroll box).
  std::function<void(QWidget*)> PlaceSurface;
  // The "&Object" menu follows the selection.
  std::function<void(bool)> OnObjectMenuEnabled;
  // The window's status line: the hint of a pending new object, empty once it is placed.
  std::function<void(const std::string&)> OnHint;

  TFrameNodeData& Node() { return node_; }
  TksControlsDesigner* Designer() { return designer_.get(); }
  TNodeViewControl* EditControl() { return editControl_.get(); }
  vl::FrameEditWidget* Surface() const;

  QAction* EditPropertiesAction;
  QAction* EditAnchorsAction;
  QAction* DeleteAction;
  QAction* AddTextAction;
  QAction* AddImageAction;
  QAction* AddBorderAction;
  QAction* AddSpaceAction;
  QAction* EditBackgroundAction;
  QAction* RunTestAction;
  QAction* PaintTestModeAction;
  QAction* LayoutRenderAction;
  // Shows the hidden Test menu; the window does that.
  QAction* ShowTestMenuAction;

 private:
  class BusyCount;
  // What an object form reaches of this editor.
  TObjectFormHost FormHost();
  void MarkModified();

  TFrameNodeData& node_;
  QWidget* surfaceParent_;
  // Made from FrameCommandTable(); the named actions above point into it.
  TCommandActions<TFrameCommandId> commands_;
  std::unique_ptr<TksControlsDesigner> designer_;
  std::unique_ptr<TNodeViewControl> editControl_;
  // Made in SetupDesign and freed in TearDownDesign (the scroll box it sits in lets go of it then).
  QPointer<QWidget> surface_;
  int pendingKind_ = KindText;
  bool changed_ = false;
  int busy_ = 0;
};
