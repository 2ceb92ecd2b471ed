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
#include <functional>
#include <string>

class QDropEvent;
class QMimeData;
class TVL_ListViewScrollBox;
class TVLNodeIconView;

class TBrowserFileDrops : public QObject {
 public:
  TBrowserFileDrops(TVL_ListViewScrollBox& list, std::function<std::string()> folder);

  // The selected items' existing files as file URLs (the caller owns the data).
  QMimeData* CreateDragData() const;

  std::function<void(const std::string& hint)> OnHint;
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
