#pragma once
// TFilesView: the Files browser, the picture and audio files of one folder (with its subfolders on
// request) as icon views, rebuilt whenever the folder changes. The rebuild runs as idle work so the
// window stays responsive: step 0 searches the folder with the file finder and adds a view per
// file; step 1 gets the thumbnails made (a cache read or a small decode each); step 2 ends
// the work, switches FilesReady on and, for the same folder as before, restores the scroll
// position. A new folder cancels running work (a running search is stopped) and starts again.
//
// The thumbnails of step 1 are made by worker threads, one per core (TThumbnailWorkers): each pass
// hands the workers the next items, starting at the first item in view and going down (then the
// items above it), and shows the thumbnails that are done, in that order, in one batch. At most a
// few requests per worker are pending, so memory stays bounded whatever the folder holds. A worker
// touches no widget: the views read their request and apply the outcome on this thread. Items that
// are not pictures make their thumbnail on this thread when their turn comes.
//
// How the main window drives it:
//   - construct it as the Files tab's page: new TFilesView(tabPage);
//   - on a folder tree change and on "Include Sub Folders": view->SetFolder(path, includeSubfolders);
//     "Refresh" and the thumbnail ordering: view->SetSortKey(key) / view->Rebuild();
//   - from the idle handler, on every vl::IdlePump pass: if (view->IdleWorkActive()) view->IdleStep();
//     OnIdleWorkPending asks for the next pass at once (connect it to the pump's Kick), so a folder
//     of pictures is not paced by the pump's tick; it is called on this thread, also when a worker
//     has thumbnails ready;
//   - FinderHandler().FilesReady() for the commands' enabling, FinderHandler().OnFilesReadyChanged
//     for RefreshUI, OnHint for the status bar's hint panel, OnStatusInfo for its information panel;
//   - IsUsedInProject answers whether a path is a media file of the open project (the used mark);
//   - OnItemDoubleClick / OnThumbnailChanged (inherited) are the main window's item handlers.

#include <QPointer>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "editor/browsers/BrowseViewScrollBox.h"
#include "editor/browsers/ParallelFilesFinderUpdateHandler.h"
#include "editor/browsers/ThumbnailJob.h"

class TksFileFinder;
struct TFoundInfo;
class TVLNodeIconView;
namespace vl::browsers {
class TThumbnailWorkers;
}

class TFilesView : public TVL_BrowseViewScrollBox {
 public:
  explicit TFilesView(QWidget* parent = nullptr);
  ~TFilesView() override;

  // The folder to show; starts a rebuild (through the handler, which makes the Files tab active).
  void SetFolder(const std::string& folder, bool includeSubfolders);
  const std::string& Folder() const { return folder_; }
  // Sort key of the thumbnail ordering (TksFileFinder::SortKey; 0 keeps the finder's order).
  void SetSortKey(int key) { sortKey_ = key; }
  // Starts the rebuild of the current folder.
  void Rebuild();

  // One step of the idle work; false when there is none (then it does nothing).
  bool IdleStep();
  bool IdleWorkActive() const { return active_; }
  int Step() const { return step_; }

  TParallelFilesFinderUpdateHandler& FinderHandler() { return handler_; }

  std::function<void(const std::string&)> OnHint;
  std::function<void()> OnStatusInfo;
  std::function<void()> OnIdleWorkPending;
  std::function<bool(const std::string& path)> IsUsedInProject;

 private:
  friend class TParallelFilesFinderUpdateHandler;
  // What the handler's rebuild does to the view: stop a search, clear the selection, restart at 0.
  void RestartIdleWork();
  void Step0();
  // True when the next pass has work at once (else a worker's outcome brings it).
  bool Step1();
  void Step2();
  // Shows the thumbnails that are done, in the order they were asked for; false when none was.
  bool ApplyReady();
  // Asks for thumbnails up to the bound, from the first item in view down.
  void RequestMore();
  int FirstItemInView() const;
  void CancelThumbnails();
  void FileFound(const TFoundInfo& info);
  void Hint(const std::string& text);
  void SetBusyCursor(bool busy);

  TParallelFilesFinderUpdateHandler handler_{*this};
  std::unique_ptr<TksFileFinder> finder_;
  std::shared_ptr<bool> alive_;
  std::string folder_;
  std::string lastFolder_;
  bool recurse_ = false;
  int sortKey_ = 1;
  bool active_ = false;
  int step_ = 0;
  int keptScrollPosition_ = 0;
  bool searchCancelled_ = false;
  bool busyCursor_ = false;

  // An item whose thumbnail was asked for, in the order asked; the ticket of a picture's request.
  struct Asked {
    QPointer<TVLNodeIconView> View;
    std::optional<std::uint64_t> Ticket;
  };
  std::unique_ptr<vl::browsers::TThumbnailWorkers> workers_;
  std::deque<Asked> asked_;
  // Outcomes taken from the workers whose items are not shown yet: a pass that stops at an item made
  // here keeps them for the next one, since the workers hand each outcome over only once.
  std::deque<std::pair<std::uint64_t, vl::browsers::ThumbnailOutcome>> taken_;
  std::unordered_set<const TVLNodeIconView*> askedViews_;
  // A wake-up from a worker is on its way to this thread.
  std::atomic<bool> wakePosted_{false};
};
