#pragma once
// TViewerActions: the previewer's commands as actions, made from ViewerCommandTable() (their check
// marks are also the previewer's current settings), and the entry points through which the rest of
// the editor shows things in the previewer. One instance, made by the main window at start-up and reached
// through ViewerActions(); the previewer window itself is made on first use.

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/base/CommandActions_VL.h"
#include "editor/viewers/ViewerCommandTable_VL.h"

class QAction;
class QMenu;
class QToolBar;
class TVL_ListViewScrollBox;
class TVLNodeData;
class TViewControllerForm;
class TViewerHost;
namespace vl {
class Bitmap32;
}

// Set while the previewer deletes the item it shows: the delete commands and the slide strip then
// leave the previewer open instead of freeing it first (it drops only its view of the item that
// goes), so that it shows the item that takes its place.
extern bool DeletingFromPreviewer;

namespace vl::viewers {

// What the commands' enabling depends on.
struct ViewerState {
  bool previewerExists = false;
  bool hasView = false;
  bool busy = false;
  bool docked = false;
  bool showsBitmap = false;
  bool canZoomIn = false;
  bool canZoomOut = false;
  bool canZoomRect = false;
  bool canAdjust = false;
  bool hasIndex = false;
  bool hasNext = false;
  bool hasPrevious = false;
  bool projectActive = false;
  // A modal editor is working on a node: deleting under it is not allowed.
  bool editorOwnsNode = false;
};

struct ActionStates {
  bool zoomIn = false;
  bool zoomOut = false;  // also Zoom 1:1
  bool zoomRect = false;
  bool adjust = false;    // Quality Enhancement, Enlarge/Shrink to Fit, Center, Tile
  bool floating = false;  // also Close Preview and Full Screen
  bool next = false;
  bool previous = false;
  bool deleteFile = false;
  bool deleteSlide = false;
};

ActionStates UpdateActionStates(const ViewerState& state);

// The node kinds the previewer steps through with Next and Previous: slides, pictures and frames.
unsigned PreviewKinds();

// A template slide never opened: it holds no objects yet, so there is nothing to preview; only the
// slide editor opens it, and gives it its objects.
bool IsUneditedSlide(const TVLNodeData* node);

// The previewer has a view for the node: a picture or a frame node (an index slide too), not an
// unedited template slide.
bool CanPreview(const TVLNodeData* node);

}  // namespace vl::viewers

class TViewerActions : public QObject {
 public:
  // Becomes the instance ViewerActions() returns; host must outlive it.
  explicit TViewerActions(TViewerHost& host, QObject* parent = nullptr);
  ~TViewerActions() override;

  // Shows the active list's current item (slide strip or browser); dockAllowed lets it dock into the
  // main window's preview panel unless Full Screen is checked.
  void ViewCurrentThumbnail(bool dockAllowed);
  // Shows a frame node that belongs to no list. The editors' test runs start from a modal window that
  // covers the main window, so they allow no docking: docked, the run would not be seen. Not owned;
  // it must live until the previewer is closed or shows something else.
  void ViewFrameNode(TVLNodeData* node, bool dockAllowed);
  // Shows a copy of the picture, full screen (or floating when Floating Window is checked).
  void ViewBitmap(const vl::Bitmap32& picture);
  // The previewer exists and shows something.
  bool HasView() const;
  // Closes the previewer window (docked or not); it keeps existing.
  void ClosePreviewer();
  // Frees the previewer window (before a frame is edited, when a document closes).
  void FreePreviewer();
  // Set by a modal editor while it owns a node: the previewer's delete commands are off meanwhile.
  void SetEditorOwnsNode(bool owns);
  bool EditorOwnsNode() const { return editorOwnsNode_; }
  // Run after the preferences dialog stored its settings: the shown view takes them.
  void PreferencesChanged();

  // The previewer window, or null before first use.
  TViewControllerForm* Previewer() const { return previewer_.get(); }
  TViewerHost& Host() const { return host_; }

  void UpdateActionStates();
  // The aspect commands show the node's cut sides; they are shown only for a project's nodes.
  void UpdateAspectActions();
  // index -1: the shown node belongs to no list.
  void SetCurrentIndex(int index);
  int CurrentIndex() const { return index_; }
  TVL_ListViewScrollBox* ListView() const { return list_; }

  QAction* ViewPrevNodeAction;
  QAction* ViewNextNodeAction;
  QAction* ZoomInAction;
  QAction* ZoomOutAction;
  QAction* ZoomRectAction;
  QAction* ZoomRevertToNormalAction;
  QAction* EnhanceAction;
  QAction* FloatingWindowAction;
  QAction* EnlargeToFitAction;
  QAction* ShrinkToFitAction;
  QAction* CenterAction;
  QAction* TileAction;
  QAction* QuitOnClickAction;
  QAction* PrefsAction;
  QAction* ShowMenuAction;
  QAction* CloseAction;
  QAction* FullScreenAction;
  QAction* CloseDockedAction;
  QAction* DeleteFileAction;
  QAction* DeleteSlideInPrjAction;
  QAction* AspectTopAction;
  QAction* AspectBottomAction;
  QAction* AspectLeftAction;
  QAction* AspectRightAction;
  QAction* AspectNoneAction;

  std::vector<QAction*> AllActions() const;
  // The menu the main window gives the docked view.
  QMenu* PopupMenuWhenDocked() const { return dockedMenu_.get(); }
  // The main window's "Zoom" (zoom in, zoom out, rectangle, 1:1) and "Switches" (enlarge, shrink,
  // center, tile, quality) sub-menus, owned by parent. Their items run the previewer's commands and
  // follow their states but carry no shortcuts, so the main window's own keys (Ctrl+R, Ctrl+S,
  // Ctrl+E) stay its own.
  QMenu* MakeZoomMenu(QWidget* parent);
  QMenu* MakeSwitchesMenu(QWidget* parent);
  // The main window's previewer tool bar, made the same way: zoom in, zoom out, rectangle, 1:1,
  // quality, enlarge and shrink to fit. Returns its items in that order; they take the pictures the
  // commands have (ToolBarActions).
  std::vector<QAction*> FillToolBar(QToolBar& bar);
  // The commands of that tool bar, in its order: the main window gives them their pictures, which
  // the previewer's own tool bar shows too.
  std::vector<QAction*> ToolBarActions() const;

  // Information the user may silence (through the message viewer); replaceable by tests.
  std::function<void(const std::string& text)> Inform;

 private:
  TViewControllerForm& EnsurePreviewer();
  // The list the previewer steps through; it tells when its items go (ListReleasing, ItemReleasing).
  void FollowList(TVL_ListViewScrollBox* list);
  void ListReleasing();
  // One item's node goes: the previewer lets go of it first, when it shows it.
  void ItemReleasing(const TVLNodeData& node);
  QAction* Proxy(QAction* source, QWidget* owner);
  void Connect();
  void SettingsNotice();
  void DisableFitModes();
  void Step(bool forward);
  // The item Next (or Previous) shows from the current one: the nearest of the kinds the previewer
  // steps through, past unedited template slides; -1 when there is none.
  int StepTarget(bool forward) const;
  // Has the previewer warm the transition of the item Next would show.
  void WarmNext();
  void DeleteFile();
  void DeleteSlide();
  void AfterDelete();
  bool AspectApplicable() const;
  void AspectChanged(QAction* action);

  TViewerHost& host_;
  // Made from ViewerCommandTable(); the named members above point into it.
  TCommandActions<TViewerCommandId> commands_;
  std::unique_ptr<TViewControllerForm> previewer_;
  std::unique_ptr<QMenu> dockedMenu_;
  TVL_ListViewScrollBox* list_ = nullptr;
  int index_ = -1;
  bool editorOwnsNode_ = false;
};

// The instance, or null before the main window made it.
TViewerActions* ViewerActions();
