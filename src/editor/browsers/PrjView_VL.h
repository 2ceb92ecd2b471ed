#pragma once
// TPrjView: the slide strip at the bottom of the main window that shows the open project's document
// (TProjectDocument, which owns the project). It owns one icon view and one arrow per node and the
// start arrow, all laid out in the project list TPrjListView, which holds the selection, and it
// follows the document's notices: a project put in place of the open one gets its views afresh. The arrows
// are the drop zones: slides dragged within the strip move there, shell files dropped there become slides.
//
// A project put in place (opened, replaced, or its views rebuilt) shows placeholders at once; the
// thumbnails are made afterwards in idle passes (IdleStep), those in view first: pictures by the
// Files browser's worker threads (TThumbnailWorkers, plain data only), the other slides (complex
// slides render their objects, which are model objects, their pictures decoded for the thumbnail's
// size and once for the whole run: TFramePictureCache) on this thread, a few per pass within a
// time budget so the window keeps taking input. Slides added one by one make theirs at once.
//
// Invariant after every public operation: the project's node count equals the number of views,
// arrows and list items; arrow i stands for drop position i + 1, the start arrow for 0, the list's
// empty area for the node count.

#include <QObject>
#include <QPointer>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "editor/browsers/FrameThumbnailPictures.h"
#include "editor/browsers/ListViewScrollBox.h"
#include "editor/browsers/StripLayout_VL.h"
#include "editor/project/ProjectDocument_VL.h"

class QDrag;
class QMimeData;
class TArrowControl;
class TFrameNodeIconView;
class TPrjDataSaved;
class TPrjView;
class TStartArrowControl;
class TVLNodeData;
class TVLNodeIconView;
namespace vl::browsers {
class TFramePictureCache;
class TThumbnailWorkers;
}  // namespace vl::browsers

class TPrjListView : public TVL_ListViewScrollBox {
 public:
  TPrjListView(TPrjView& owner, QWidget* parent);
  ~TPrjListView() override;

  TVLNodeIconView* Items(int index) const override;
  int Count() const override { return static_cast<int>(items_.size()); }
  bool IsProjectList() const override { return true; }
  // With deleteFile the media file goes to the trash (a missing one is reported and the slide goes
  // anyway); then the item leaves the list and the strip frees its view, arrow and (unless keepNode)
  // node.
  bool DeleteItem(int index, bool deleteFile) override;
  bool DeleteItem(int index, bool deleteFile, bool keepNode);
  void ArrangeItems() override;
  void InsertItem(int index, TVLNodeIconView* view);
  void MoveItem(int from, int to);
  void ClearItems();
  // Where pasted, inserted and new nodes go: after the current item, or at the start.
  int InsertionIndex() const;
  // The drop position of the list's empty area: the node count.
  int Tag = 0;

  // The MIME type of a drag within the strip; its data names this process, this list and the
  // dragged view's index.
  static const char* MoveMimeType();
  // The data of a drag of item index (the caller owns it): the move within the strip, and for other
  // programs the selected slides' media files as file URLs.
  QMimeData* CreateDragData(int index) const;
  // Runs a drag of slides offering the actions and returns what its target did; unset, the drag's own
  // exec runs it (tests carry the drag to its target here, as the platform does).
  std::function<Qt::DropAction(QDrag& drag, Qt::DropActions offered)> RunDrag;

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  friend class TPrjView;
  // The zone under a point of the viewport and its drop position.
  vl::strip::DropZone ZoneAt(const QPoint& viewportPos, int& position) const;
  bool AcceptDrag(QDropEvent* event);
  void StartDrag(TVLNodeIconView& view);

  TPrjView& owner_;
  std::vector<TVLNodeIconView*> items_;
  QPoint pressPos_;
  TVLNodeIconView* pressed_ = nullptr;
};

class TPrjView : public QObject {
 public:
  // Shows document, which may go before the strip (the strip then shows nothing). stripParent: the
  // main window's slide strip panel; the list fills it.
  TPrjView(TProjectDocument& document, QWidget* stripParent);
  ~TPrjView() override;

  // The document shown; a program error once it went.
  TProjectDocument& Document() const;
  TPrjDataSaved& Project() { return Document().Project(); }
  const TPrjDataSaved& Project() const { return Document().Project(); }
  TPrjListView& List() { return *list_; }
  TStartArrowControl& StartArrow() { return *startArrow_; }
  int Count() const;
  // The media files of the project's nodes as opened (a bare name in the project's folder), in show
  // order; nodes without one are left out.
  std::vector<std::string> MediaFiles() const;
  // Whether one of MediaFiles is path, compared without regard to ASCII case as the browsers do.
  bool UsesMediaFile(const std::string& path) const;
  TVLNodeIconView& View(int index) const;
  TArrowControl& Arrow(int index) const;
  // The index of a view of this strip; any other view is a program error.
  int FindIndex(const TVLNodeIconView* view) const;

  // Selects the item (clearing the others, with the auto-preview); -1 or an index past the end
  // selects nothing.
  void SelectCurrent(int index);

  // Makes every view anew from the nodes as they are (the thumbnail look changed): laid out, nothing
  // selected; the project is not touched.
  void RebuildViews();

  void Layout();
  const vl::strip::StripLayoutResult& LastLayout() const { return layout_; }
  int RowHeight() const { return layout_.RowHeight; }
  // The list's height for one row with a horizontal scroll bar: the strip panel's height.
  int StripHeight() const;
  // Slides per row, from the preferences; 0 fits the rows to the list's width.
  void SetSlidesPerRow(int count);
  int SlidesPerRow() const { return slidesPerRow_; }

  // Inserts the node into the project at index and shows it there.
  void InsertNode(std::unique_ptr<TVLNodeData> node, int index, bool layout);
  // Puts the node in the project at index in place of the old one, with a new view.
  TVLNodeIconView& ReplaceNode(int index, std::unique_ptr<TVLNodeData> node, bool layout);
  void MoveItem(int from, int to);
  // Moves the selected slides to the drop position (0..count), next to each other, and selects them.
  void MoveSelectionTo(int target);
  void DeleteSelected(bool deleteFiles);
  // Adds nodes made from files (the node-from-file rule, ShortCut on, second channel rule) at
  // position, selected without clearing; the number added.
  int AddFiles(const std::vector<std::string>& files, int position);

  // A new node of the kind at the insertion index, selected, and (but for a menu) opened in its
  // editor; when the editor is cancelled the node goes again and the old current slide comes back.
  // The new node's index, or -1 when it went again.
  int InsertNewNode(int kind);

  std::vector<int> SelectedIndexes() const;
  // The first selected index, -1 when none.
  int FirstSelected() const;
  // Selected slides from the first selected one to the end.
  int SelectedCount() const;
  // The node kind all selected slides share, or 14 when they differ; something must be selected.
  int SelectionKind() const;

  // The thumbnails still to make after a project was put in place (idle work).
  // How the main window drives it: on every idle pass, if (view.IdleWorkActive()) view.IdleStep();
  // OnIdleWorkPending asks for the next pass at once (also when a worker has thumbnails ready; it is
  // called on this thread); OnThumbnailsLeft tells the status bar how many are left (0: done).
  bool IdleWorkActive() const { return !waiting_.empty() || !asked_.empty(); }
  // One pass: shows the pictures' thumbnails that are done, asks the workers for more, and makes the
  // other slides' thumbnails here for a few milliseconds; false when there was nothing to do.
  bool IdleStep();
  int ThumbnailsLeft() const { return static_cast<int>(waiting_.size() + asked_.size()) - picturesAsked_; }
  std::function<void()> OnIdleWorkPending;
  std::function<void(int left)> OnThumbnailsLeft;

  bool BuildingViews() const { return buildingViews_; }
  bool Destroying() const { return destroying_; }

  // The hint of a drag of shell files over the strip ("" when it leaves).
  std::function<void(const std::string& hint)> OnHint;
  // A media file is now used in the project: the active browser marks its items.
  std::function<void(const std::string& path)> OnMediaFileUsed;
  // The main window's handlers for every view: double click and thumbnail change.
  std::function<void(TVLNodeIconView&)> OnItemDoubleClick;
  std::function<void(TVLNodeIconView&)> OnThumbnailChanged;

 private:
  friend class TPrjListView;
  TVLNodeIconView& CreateNodeView(int index, TVLNodeData* node, bool layout);
  void AddViewAt(int index, TVLNodeIconView* view, bool layout);
  void BuildViews();
  void ClearViews();
  // The list removed item index: free its view and arrow, and the node unless keepNode.
  void ItemDeleted(int index, bool keepNode);
  // A drop within the strip (position of the zone) or of shell files.
  void DropMove(int position);
  void DropFiles(const std::vector<std::string>& files, int position);
  // The document's notices: views go with the nodes they show and come with the new ones.
  void DocumentNotice(const TProjectNotice& notice);
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The deferred thumbnails: the views in the order they are made (from the first in view on, then
  // those before it), what the workers finished, and forgetting a view or all of them.
  std::vector<TVLNodeIconView*> WaitingInViewOrder() const;
  bool ApplyReady();
  void ForgetThumbnail(const TVLNodeIconView* view);
  void CancelThumbnails();
  void ThumbnailsLeftChanged();

  // Null once the document went.
  TProjectDocument* document_;
  TProjectDocument::TSubscription subscription_;
  // Lives in the strip panel, which may go first when the main window closes.
  QPointer<TPrjListView> list_;
  TStartArrowControl* startArrow_ = nullptr;
  std::vector<TVLNodeIconView*> views_;
  std::vector<TArrowControl*> arrows_;
  vl::strip::StripLayoutResult layout_;
  int slidesPerRow_ = 0;
  bool inLayout_ = false;
  bool buildingViews_ = false;
  bool destroying_ = false;

  // Views whose thumbnail is still to be made; the pictures' requests with the workers, in order.
  std::unordered_set<const TVLNodeIconView*> waiting_;
  // A request is a picture file's thumbnail for View, or (Picture set) a picture a complex slide's
  // thumbnail needs, which the worker decodes into Picture.
  struct Asked {
    QPointer<TVLNodeIconView> View;
    std::uint64_t Ticket = 0;
    vl::browsers::TFramePictureKey Key;
    std::shared_ptr<vl::browsers::TFramePicture> Picture;
  };
  std::deque<Asked> asked_;
  int picturesAsked_ = 0;
  std::unique_ptr<vl::browsers::TThumbnailWorkers> workers_;
  // The pictures the complex slides of this run decoded, so a picture shared by many is decoded once;
  // it goes when the run ends.
  std::unique_ptr<vl::browsers::TFramePictureCache> framePictures_;
  // Asks the workers for the pictures the complex slide's thumbnail needs that the pass does not hold
  // (as far as bound pending requests allow); true while any of them is still to come.
  bool AskFramePictures(const TFrameNodeIconView& view, int bound);
  // The pictures each waiting complex slide needs, read once per run.
  std::unordered_map<const TVLNodeIconView*, std::vector<vl::browsers::TFramePictureKey>> frameKeys_;
  // A wake-up from a worker is on its way to this thread.
  std::atomic<bool> wakePosted_{false};
  int lastLeft_ = 0;
};
