/*
 * Keeps the browser's icon views in items_, which owns them, and lays them out on the canvas as a
 * grid whose column count follows the viewport width. AddItem places a new view at the end and
 * grows the canvas, and a viewport resize re-places every item through ArrangeItems. While a
 * FlagScope on updating_ is alive during adding or clearing, ArrangeItems returns at once. Used
 * marks compare media paths in ASCII lower case. DeleteItem moves files to the trash before it
 * frees an item.
 */
#include "editor/browsers/BrowseViewScrollBox.h"

#include <QEvent>
#include <QScrollBar>
#include <algorithm>
#include <filesystem>
#include <unordered_set>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/IconGeometry.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "model/NodeData_Prj.h"
#include "pool/Assert.h"
#include "pool/FlagScope.h"
#include "pool/Trash.h"

using namespace vl::browsers;

namespace {
// Only A to Z are folded; every other byte, including those of UTF-8 names, stays as it is:
// "Photo.JPG" gives "photo.jpg".
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}
}  // namespace

TVL_BrowseViewScrollBox::TVL_BrowseViewScrollBox(QWidget* parent) : TVL_ListViewScrollBox(parent) {
  // The size is read once, from the shared thumbnail settings through ClampedThumbnailSize.
  const QSize size = ClampedThumbnailSize(Thumbnails().ViewSize.width(), Thumbnails().ViewSize.height());
  ThumbnailWidth = size.width();
  ThumbnailHeight = size.height();
}

TVL_BrowseViewScrollBox::~TVL_BrowseViewScrollBox() {
  ClearItems();
}

TVLNodeIconView* TVL_BrowseViewScrollBox::Items(int index) const {
  VL_ASSERT(index >= 0 && index < Count(), "Item index out of range");
  return items_[static_cast<std::size_t>(index)];
}

void TVL_BrowseViewScrollBox::SetItem(int index, TVLNodeIconView* view) {
  VL_ASSERT(index >= 0 && index < Count(), "Item index out of range");
  items_[static_cast<std::size_t>(index)] = view;
}

TVLNodeIconView* TVL_BrowseViewScrollBox::AddItem(TVLNodeIconView* view) {
  ForwardIconViewEvents(*view, OnItemDoubleClick, OnThumbnailChanged);
  view->SetList(this);
  {
    vl::FlagScope scope(updating_);
    // With updating_ set, any re-layout these steps trigger is skipped; index Count() is the slot
    // the view takes once it is pushed.
    view->setParent(Canvas());
    PlaceItem(*view, Count());
    items_.push_back(view);
  }
  // The canvas grows only after the flag drops, so the new item is inside the scrollable area.
  UpdateCanvasSize();
  view->show();
  return view;
}

TVLNodeIconView* TVL_BrowseViewScrollBox::AddNode(TVLNodeData* node) {
  return AddItem(CreateNodeIconView(node, Canvas(), true));
}

void TVL_BrowseViewScrollBox::PlaceItem(TVLNodeIconView& view, int index) {
  view.move(GridCellTopLeft(index, viewport()->width(), ThumbnailWidth, view.height()));
}

void TVL_BrowseViewScrollBox::ArrangeItems() {
  if (updating_) return;
  for (int i = 0; i < Count(); ++i) PlaceItem(*Items(i), i);
  UpdateCanvasSize();
}

void TVL_BrowseViewScrollBox::UpdateCanvasSize() {
  // With no items the row height falls back to ThumbnailHeight; otherwise the first item's height
  // stands for every row.
  const int itemHeight = items_.empty() ? ThumbnailHeight : items_.front()->height();
  const int columns = GridColumns(viewport()->width(), ThumbnailWidth);
  // Each column takes ThumbnailWidth plus 10, plus a margin of 5: three columns of 160 need
  // 3*170+5 = 515, and the canvas is never narrower than the viewport.
  const int width = std::max(viewport()->width(), columns * (ThumbnailWidth + 10) + 5);
  // The height is at least 1, so an empty list still has a non-empty canvas.
  Canvas()->resize(width, std::max(GridHeight(Count(), viewport()->width(), ThumbnailWidth, itemHeight), 1));
}

void TVL_BrowseViewScrollBox::ClearItems() {
  // Listeners are told before any view is deleted.
  ItemsReleasing();
  vl::FlagScope scope(updating_);
  Selection.CurrentIndex = -1;
  std::vector<TVLNodeIconView*> items;
  // items_ is emptied before the deletes, so Count() is 0 and Items can never hand out a view that
  // is being deleted.
  items.swap(items_);
  for (TVLNodeIconView* view : items) delete view;
  UpdateCanvasSize();
}

void TVL_BrowseViewScrollBox::MarkUsed(const std::string& path) {
  const std::string lower = Lower(path);
  for (TVLNodeIconView* view : items_)
    if (Lower(view->GetMediaFilePath()) == lower) view->SetUsedInProject(true);
}

void TVL_BrowseViewScrollBox::RemarkUsed(const std::vector<std::string>& usedPaths) {
  std::unordered_set<std::string> used;
  for (const std::string& path : usedPaths) used.insert(Lower(path));
  for (TVLNodeIconView* view : items_) view->SetUsedInProject(used.contains(Lower(view->GetMediaFilePath())));
}

void TVL_BrowseViewScrollBox::ClearUsedMarks() {
  for (TVLNodeIconView* view : items_) view->SetUsedInProject(false);
}

bool TVL_BrowseViewScrollBox::DeleteItem(int index, bool alsoSourceFile) {
  TVLNodeIconView* view = Items(index);
  const TVLNodeData& node = *view->NodeData();
  const std::string media = node.GetMediaFilePath();
  std::error_code ec;
  // A shortcut node only refers to its media file, so that file stays. A missing media file is
  // skipped, not an error. A failed move returns false with the item and its source file
  // untouched.
  if (!node.GetShortCut() && !media.empty() && std::filesystem::exists(media, ec)) {
    if (!vl::MoveToTrash(media)) return false;
  }
  const std::string source = node.SourceFile;
  // The source file goes when it is a file other than the media, or when alsoSourceFile asks for
  // it.
  if (!source.empty() && (source != media || alsoSourceFile) && std::filesystem::exists(source, ec)) {
    // Reported; the item goes all the same.
    if (!vl::MoveToTrash(source)) PrjMsgViewer().Error("Couldn't delete thumbnail file.");
  }
  // The item's node goes with it: whoever shows it lets go.
  ItemReleasing(node);
  // index was already checked by Items at the top.
  items_.erase(items_.begin() + index);
  delete view;
  return true;
}

bool TVL_BrowseViewScrollBox::viewportEvent(QEvent* event) {
  // The grid follows the visible width (which a scroll bar coming or going changes too).
  if (event->type() == QEvent::Resize) ArrangeItems();
  return TVL_ListViewScrollBox::viewportEvent(event);
}
