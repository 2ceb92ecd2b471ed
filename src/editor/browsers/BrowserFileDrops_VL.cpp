/*
 * Filters events of the list's viewport, its canvas and every canvas child, and routes each event
 * by its receiver. On an icon view, a left press records the item and the position, and a move
 * past the start-drag distance builds a drag from the selection, runs it and reports the result
 * through OnHint. On the viewport, drag enter and move pick the action through
 * FolderDropEffectFor, scrolling when the effect asks for it, and a drop copies, moves or links
 * the files into the folder that folder_ returns. Drags that come from this list, carry no URLs or
 * find no folder are refused.
 */
#include "editor/browsers/BrowserFileDrops_VL.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <filesystem>
#include <new>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/ListViewScrollBox.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/ShellDrops_VL.h"
#include "model/NodeData_Prj.h"

using namespace vl::browsers;

namespace {

// URLs that are not local files, such as web addresses, are dropped silently.
std::vector<std::string> LocalFiles(const QMimeData& data) {
  std::vector<std::string> files;
  for (const QUrl& url : data.urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile().toStdString());
  return files;
}

}  // namespace

TBrowserFileDrops::TBrowserFileDrops(TVL_ListViewScrollBox& list, std::function<std::string()> folder)
    : QObject(&list),
      list_(list),
      viewport_(list.viewport()),
      canvas_(list.Canvas()),
      folder_(std::move(folder)) {
  // Only the viewport accepts drops, so drag and drop events reach the filter through it.
  list_.viewport()->setAcceptDrops(true);
  list_.viewport()->installEventFilter(this);
  list_.Canvas()->installEventFilter(this);
  // Children already on the canvas are watched here; later ones are watched through ChildAdded in
  // eventFilter.
  for (QObject* child : list_.Canvas()->children()) Watch(child);
}

void TBrowserFileDrops::Watch(QObject* child) {
  // A view announces itself to the canvas while its QWidget part is being built, before it is a
  // TVLNodeIconView: every child is watched, and the filter asks what it is when an event comes.
  child->installEventFilter(this);
}

QMimeData* TBrowserFileDrops::CreateDragData() const {
  auto* data = new QMimeData;
  QList<QUrl> urls;
  for (int i = 0; i < list_.Count(); ++i) {
    if (!list_.IsSelected(i)) continue;
    const std::string path = list_.Items(i)->NodeData()->ResolvedMediaPath();
    std::error_code ec;
    // Items with no path or no regular file are left out. If only such items are selected the URL
    // list is empty, and ItemEvent then starts no drag. Paths are made absolute because a file URL
    // needs an absolute path.
    if (!path.empty() && std::filesystem::is_regular_file(path, ec))
      urls.push_back(
          QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(path, ec).string())));
  }
  data->setUrls(urls);
  return data;
}

std::string DragOutResultHint(Qt::DropAction result, bool outOfMemory) {
  // Running out of memory outranks any result; a cancelled drag (IgnoreAction) gives an empty
  // hint.
  if (outOfMemory) return "Drop cancelled - out of memory";
  switch (result) {
    case Qt::CopyAction:
      return "Copied successfully";
    case Qt::MoveAction:
      return "Moved successfully";
    case Qt::LinkAction:
      return "Linked successfully";
    case Qt::IgnoreAction:
      return {};
    default:
      return "Drop cancelled - unknown reason";
  }
}

bool TBrowserFileDrops::eventFilter(QObject* watched, QEvent* event) {
  // The stored pointers are compared without calling into list_.
  if (watched == viewport_) return ViewportEvent(event);
  if (watched == canvas_) {
    if (event->type() == QEvent::ChildAdded) Watch(static_cast<QChildEvent*>(event)->child());
    // Returning false lets the canvas handle ChildAdded itself.
    return false;
  }
  // The cast happens when the event arrives, because a child may not yet have been a
  // TVLNodeIconView when it was watched.
  if (auto* item = dynamic_cast<TVLNodeIconView*>(watched)) return ItemEvent(*item, event);
  return false;
}

// Returns false except when a drag ran, so the item still handles its own clicks. pressed_ ties a
// move to the item that was pressed, and any release clears it.
bool TBrowserFileDrops::ItemEvent(TVLNodeIconView& item, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      pressed_ = &item;
      pressPos_ = mouse->position().toPoint();
    }
  } else if (event->type() == QEvent::MouseButtonRelease) {
    pressed_ = nullptr;
  } else if (event->type() == QEvent::MouseMove && pressed_ == &item) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if ((mouse->buttons() & Qt::LeftButton) &&
        (mouse->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
      // Cleared before the drag, so a later move cannot start a second one.
      pressed_ = nullptr;
      QMimeData* data = CreateDragData();
      if (data->urls().isEmpty()) {
        delete data;
        return true;
      }
      // The drag carries every selected item: the press on a selected one kept them.
      list_.Selection.DragStarted();
      // The drag is parented to the list and is not deleted here.
      auto* drag = new QDrag(&list_);
      drag->setMimeData(data);
      if (!item.Thumbnail().isNull())
        drag->setPixmap(QPixmap::fromImage(item.Thumbnail().scaled(64, 64, Qt::KeepAspectRatio)));
      if (OnHint) OnHint("");
      Qt::DropAction result = Qt::IgnoreAction;
      bool outOfMemory = false;
      try {
        // Move is never offered, so a target cannot take the files away.
        const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
        // A set RunDrag replaces exec; copying is the action proposed by default.
        result = RunDrag ? RunDrag(*drag, offered) : drag->exec(offered, Qt::CopyAction);
      } catch (const std::bad_alloc&) {
        outOfMemory = true;
      }
      if (OnHint) OnHint(DragOutResultHint(result, outOfMemory));
      return true;
    }
  }
  return false;
}

bool TBrowserFileDrops::FromThisList(const QDropEvent& event) const {
  const QObject* source = event.source();
  // A drag from another application has no source. One started in this list has the list itself or
  // a widget inside it, such as an icon view, as its source.
  return source != nullptr && (source == &list_ || list_.isAncestorOf(qobject_cast<const QWidget*>(source)));
}

bool TBrowserFileDrops::ViewportEvent(QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      auto* drag = static_cast<QDragMoveEvent*>(event);
      // folder_ is asked on every enter and move; an empty folder means there is nowhere to drop.
      if (!drag->mimeData()->hasUrls() || FromThisList(*drag) || folder_().empty()) {
        drag->ignore();
        return true;
      }
      // The check for a single program runs on enter only and is reused by every move and by the
      // drop.
      if (event->type() == QEvent::DragEnter) singleProgram_ = IsSingleProgram(LocalFiles(*drag->mimeData()));
      const int y = drag->position().toPoint().y();
      const FolderDropEffect effect = FolderDropEffectFor(drag->modifiers(), drag->possibleActions(),
                                                          singleProgram_, y, list_.viewport()->height());
      if (effect.Scroll) {
        QScrollBar* bar = list_.verticalScrollBar();
        // Scrolls one single step per move event: up while the pointer is in the upper half, down
        // otherwise.
        bar->setValue(bar->value() + (y < list_.viewport()->height() / 2 ? -1 : 1) * bar->singleStep());
      }
      if (effect.Action == Qt::IgnoreAction) {
        drag->ignore();
      } else {
        drag->setDropAction(effect.Action);
        drag->accept();
      }
      return true;
    }
    case QEvent::DragLeave:
      return true;
    case QEvent::Drop:
      Drop(*static_cast<QDropEvent*>(event));
      return true;
    default:
      return false;
  }
}

void TBrowserFileDrops::Drop(QDropEvent& event) {
  const std::string folder = folder_();
  if (!event.mimeData()->hasUrls() || FromThisList(event) || folder.empty()) {
    event.ignore();
    return;
  }
  const FolderDropEffect effect =
      FolderDropEffectFor(event.modifiers(), event.possibleActions(), singleProgram_, 0, 0);
  if (effect.Action == Qt::IgnoreAction) {
    event.ignore();
    return;
  }
  event.setDropAction(effect.Action);
  event.accept();
  const FolderDropOutcome outcome = DropIntoFolder(LocalFiles(*event.mimeData()), folder, effect.Action);
  // The error is reported, but the hint and OnDropped still follow from the count.
  if (outcome.SameFolder) PrjMsgViewer().Error("The destination folder is the same as the source!");
  const QPoint at = event.position().toPoint();
  if (OnHint) OnHint(FolderDropHint(effect.Action, outcome.Count, at.x(), at.y()));
  if (outcome.Count > 0 && OnDropped) OnDropped();
}
