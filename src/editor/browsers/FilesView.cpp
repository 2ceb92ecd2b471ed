#include "editor/browsers/FilesView.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScrollBar>

#include "editor/browsers/ImageNodeView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "editor/browsers/ThumbnailWorkers.h"
#include "model/gfx/ExtCollection_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/Assert.h"
#include "pool/kestroFileFinder.h"

namespace {

// Requests pending per worker: enough to keep every worker busy while this thread shows a batch, few
// enough that memory does not grow with the folder.
constexpr int kPendingPerWorker = 4;

}  // namespace

TFilesView::TFilesView(QWidget* parent)
    : TVL_BrowseViewScrollBox(parent),
      finder_(std::make_unique<TksFileFinder>()),
      alive_(std::make_shared<bool>(true)) {
  setObjectName("FilesView");
  finder_->OnFileFound = [this](TksFileFinder&, const std::string&, const TFoundInfo& info) {
    FileFound(info);
  };
}

TFilesView::~TFilesView() {
  // The workers go first: none may post to this view once it is being destroyed.
  workers_.reset();
  *alive_ = false;
  SetBusyCursor(false);
}

void TFilesView::SetFolder(const std::string& folder, bool includeSubfolders) {
  folder_ = folder;
  recurse_ = includeSubfolders;
  handler_.SetLocation(folder);
}

void TFilesView::Rebuild() {
  handler_.RebuildFilesView();
}

void TFilesView::RestartIdleWork() {
  if (finder_->Running()) {
    finder_->Stop();
    searchCancelled_ = true;
  }
  CancelThumbnails();
  ClearSelection();
  active_ = true;
  step_ = 0;
  if (OnIdleWorkPending) OnIdleWorkPending();
}

bool TFilesView::IdleStep() {
  if (!active_) return false;
  const int step = step_;
  bool again = true;
  switch (step_) {
    case 0:
      Step0();
      break;
    case 1:
      again = Step1();
      break;
    default:
      Step2();
      break;
  }
  // The next step should not wait for the pump's tick; thumbnails being made call when they are done.
  if (active_ && (again || step_ != step) && OnIdleWorkPending) OnIdleWorkPending();
  return true;
}

void TFilesView::Step0() {
  keptScrollPosition_ = folder_ == lastFolder_ ? verticalScrollBar()->value() : 0;
  lastFolder_ = folder_;
  SetBusyCursor(true);
  handler_.SetFilesReady(false);
  Hint("Searching for files...");
  CancelThumbnails();
  ClearSelection();
  ClearItems();
  std::string path = folder_;
  if (!path.empty() && path.back() != '/') path += '/';
  finder_->Path = path;
  finder_->Recurse = recurse_;
  TExtCollection::GetInstance().GetFileMask(finder_->Mask);
  searchCancelled_ = false;
  const std::shared_ptr<bool> alive = alive_;
  if (!path.empty()) finder_->search(static_cast<std::uint8_t>(sortKey_));
  // The search serves events: the view may be gone, or a new folder may have cancelled it.
  if (!*alive) return;
  Hint("");
  if (searchCancelled_) return;
  if (OnStatusInfo) OnStatusInfo();
  Hint("Loading thumbnail images...");
  step_ = 1;
}

bool TFilesView::Step1() {
  if (QCoreApplication::closingDown()) {
    CancelThumbnails();
    active_ = false;
    SetBusyCursor(false);
    return false;
  }
  if (!workers_) {
    workers_ = vl::browsers::MakeWorkersWaking(this, wakePosted_, [this] {
      if (active_ && OnIdleWorkPending) OnIdleWorkPending();
    });
  }
  ApplyReady();
  RequestMore();
  if (asked_.empty()) {
    step_ = 2;
    return true;
  }
  // An item that is no picture is made on this thread, one per pass as before; outcomes kept from
  // this pass bring no new wake-up from the workers.
  return !asked_.front().Ticket.has_value() || !taken_.empty();
}

bool TFilesView::ApplyReady() {
  for (auto& outcome : workers_->TakeReady()) taken_.push_back(std::move(outcome));
  bool applied = false, madeHere = false;
  while (!asked_.empty()) {
    Asked& front = asked_.front();
    TVLNodeIconView* view = front.View.data();
    if (!front.Ticket && madeHere) break;
    try {
      if (front.Ticket) {
        if (taken_.empty()) break;
        VL_ASSERT(taken_.front().first == *front.Ticket, "Thumbnails came back out of order");
        vl::browsers::ThumbnailOutcome outcome = std::move(taken_.front().second);
        taken_.pop_front();
        // A view deleted meanwhile (its file was deleted) drops its thumbnail.
        if (auto* image = dynamic_cast<TImageNodeIconView*>(view)) image->ApplyThumbnail(std::move(outcome));
      } else if (view != nullptr) {
        madeHere = true;
        view->RefreshThumbnail();
      }
    } catch (const std::exception& e) {
      // Whatever one file does, the others still get their thumbnails.
      if (view != nullptr)
        view->SetThumbnail(TGfxMachine::InBitmapToBitmap(*TGfxMachine::LoadErrorPicture(e.what())));
    }
    asked_.pop_front();
    applied = true;
  }
  return applied;
}

void TFilesView::RequestMore() {
  const int bound = kPendingPerWorker * workers_->Threads();
  const int count = Count();
  const int first = count == 0 ? 0 : FirstItemInView();
  for (int k = 0; k < count && static_cast<int>(asked_.size()) < bound; ++k) {
    TVLNodeIconView* view = Items((first + k) % count);
    if (!askedViews_.insert(view).second) continue;
    Asked asked{view, std::nullopt};
    if (auto* image = dynamic_cast<TImageNodeIconView*>(view))
      asked.Ticket = workers_->Submit(image->Request());
    asked_.push_back(std::move(asked));
  }
}

int TFilesView::FirstItemInView() const {
  // The items lie in rows in their order: the first whose bottom is below the view's top edge.
  const int top = verticalScrollBar()->value();
  int low = 0, high = Count();
  while (low < high) {
    const int mid = (low + high) / 2;
    const TVLNodeIconView* view = Items(mid);
    if (view->y() + view->height() <= top)
      low = mid + 1;
    else
      high = mid;
  }
  return low < Count() ? low : 0;
}

void TFilesView::CancelThumbnails() {
  if (workers_) workers_->Cancel();
  asked_.clear();
  taken_.clear();
  askedViews_.clear();
}

void TFilesView::Step2() {
  handler_.SetFilesReady(true);
  Hint("");
  SetBusyCursor(false);
  active_ = false;
  if (keptScrollPosition_ != 0) verticalScrollBar()->setValue(keptScrollPosition_);
}

void TFilesView::FileFound(const TFoundInfo& info) {
  TVLNodeIconView* view = nullptr;
  try {
    view = CreateFileIconView(Canvas(), info);
  } catch (const std::exception&) {
    // A node file that cannot be read is left out of the browser.
    return;
  }
  const std::string relative = info.FullPath.substr(std::min(finder_->Path.size(), info.FullPath.size()));
  view->SetInSubfolder(relative.find('/') != std::string::npos);
  if (IsUsedInProject && IsUsedInProject(info.FullPath)) view->SetUsedInProject(true);
  AddItem(view);
}

void TFilesView::Hint(const std::string& text) {
  if (OnHint) OnHint(text);
}

void TFilesView::SetBusyCursor(bool busy) {
  if (busy == busyCursor_ || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return;
  busyCursor_ = busy;
  if (busy)
    QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  else
    QGuiApplication::restoreOverrideCursor();
}
