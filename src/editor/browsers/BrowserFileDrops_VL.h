#pragma once
// Files between a browser list and the desktop: the selected items' files can be dragged out (to the
// slide strip, a file manager, another program) and files dropped onto the list are copied, moved or
// linked into its folder. A drag out only ever offers copying and linking, so no target can take the
// files away and nothing is deleted when it ends.
//
// How the main window uses it for the Files browser:
//   auto* drops = new TBrowserFileDrops(*filesView, [filesView] { return filesView->Folder(); });
//   drops->OnHint = <the status bar's hint>; drops->OnDropped = [filesView] { filesView->Rebuild(); };
// It is a child of the list and goes with it.

#include <QObject>
#include <QPoint>
#include <Qt>
#include <functional>
#include <string>

class QDrag;
class QDropEvent;
class QMimeData;
class TVL_ListViewScrollBox;
class TVLNodeIconView;

// The status bar's hint after a drag out: what the target did with the files ("Copied
// successfully", ...), nothing when the drag was cancelled, and why it was not dropped otherwise.
std::string DragOutResultHint(Qt::DropAction result, bool outOfMemory = false);

class TBrowserFileDrops : public QObject {
 public:
  TBrowserFileDrops(TVL_ListViewScrollBox& list, std::function<std::string()> folder);

  // The selected items' existing files as file URLs (the caller owns the data).
  QMimeData* CreateDragData() const;

  std::function<void(const std::string& hint)> OnHint;
  // Runs a drag out offering the actions and returns what its target did; unset, the drag's own
  // exec runs it (tests answer for a target here).
  std::function<Qt::DropAction(QDrag& drag, Qt::DropActions offered)> RunDrag;
  // After files were dropped into the folder (the list shows them after a rebuild).
  std::function<void()> OnDropped;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool ViewportEvent(QEvent* event);
  bool ItemEvent(TVLNodeIconView& item, QEvent* event);
  void Watch(QObject* child);
  void Drop(QDropEvent& event);
  bool FromThisList(const QDropEvent& event) const;

  TVL_ListViewScrollBox& list_;
  // The list's viewport and canvas, kept so that an event reaching the filter while the list is
  // torn down (its scroll-area part already gone) is recognised without calling into the list.
  const QObject* viewport_;
  const QObject* canvas_;
  std::function<std::string()> folder_;
  bool singleProgram_ = false;
  TVLNodeIconView* pressed_ = nullptr;
  QPoint pressPos_;
};
