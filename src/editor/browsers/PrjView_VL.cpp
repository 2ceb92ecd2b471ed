#include "editor/browsers/PrjView_VL.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLayout>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "editor/base/MsgDlg_Prj.h"
#include "editor/browsers/FrameThumbnailPictures.h"
#include "editor/browsers/ImageNodeView.h"
#include "editor/browsers/NodeIconView.h"
#include "editor/browsers/NodeIconViewFactory.h"
#include "editor/browsers/NodeKindViews.h"
#include "editor/browsers/ShellDrops_VL.h"
#include "editor/browsers/StripArrows_VL.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "editor/browsers/ThumbnailWorkers.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "pool/Assert.h"
#include "pool/FlagScope.h"
#include "pool/Trash.h"

using namespace vl::strip;

namespace {

// Picture requests pending per worker: enough to keep every worker busy while this thread shows a
// batch, few enough that memory does not grow with the project.
constexpr int kPendingPerWorker = 4;
// Views shown one by one on a showing strip (more are shown with the strip hidden for a moment).
constexpr long kShownOneByOne = 16;
// How long one idle pass goes on making thumbnails on this thread (at least one is made), so input
// between passes waits no longer than that.
constexpr qint64 kPassBudgetMs = 15;

// The height new icon views get: the thumbnail size in use.
int NewViewHeight() {
  const QSize size = vl::browsers::Thumbnails().ViewSize;
  return vl::browsers::ClampedThumbnailSize(size.width(), size.height()).height();
}

// The private drag data: this process and list, and the dragged view's index, so that a drag of
// another window or program is never taken for a move within this strip.
QByteArray MoveToken(const TPrjListView* list, int index) {
  return QByteArray::number(QCoreApplication::applicationPid()) + ":" +
         QByteArray::number(reinterpret_cast<quintptr>(list)) + ":" + QByteArray::number(index);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// TPrjListView

TPrjListView::TPrjListView(TPrjView& owner, QWidget* parent) : TVL_ListViewScrollBox(parent), owner_(owner) {
  setObjectName("PrjListView");
  setBackgroundRole(QPalette::Base);
  viewport()->setBackgroundRole(QPalette::Base);
  setAcceptDrops(true);
  viewport()->setAcceptDrops(true);
}

TPrjListView::~TPrjListView() {
  // The strip panel may take the list with it before the strip clears it (the main window closing).
  ItemsReleasing();
}

const char* TPrjListView::MoveMimeType() {
  return "application/x-vellumark-strip-move";
}

TVLNodeIconView* TPrjListView::Items(int index) const {
  VL_ASSERT(index >= 0 && index < Count(), "Item index out of range");
  return items_[static_cast<std::size_t>(index)];
}

bool TPrjListView::DeleteItem(int index, bool deleteFile) {
  return DeleteItem(index, deleteFile, false);
}

bool TPrjListView::DeleteItem(int index, bool deleteFile, bool keepNode) {
  TVLNodeIconView* view = Items(index);
  if (deleteFile) {
    const std::string path = view->NodeData()->ResolvedMediaPath();
    std::error_code ec;
    if (!path.empty() && std::filesystem::exists(path, ec)) {
      std::string error;
      if (!vl::MoveToTrash(path, &error)) PrjMsgViewer().Error("Couldn't delete \"" + path + "\": " + error);
    } else {
      PrjMsgViewer().Error("The file associated with the slide could not be found and was not deleted");
    }
  }
  // The node goes with the item, or is replaced right after (keepNode): whoever shows it lets go.
  ItemReleasing(*view->NodeData());
  items_.erase(items_.begin() + index);
  if (pressed_ == view) pressed_ = nullptr;
  owner_.ItemDeleted(index, keepNode);
  return true;
}

void TPrjListView::ArrangeItems() {
  owner_.Layout();
}

void TPrjListView::InsertItem(int index, TVLNodeIconView* view) {
  VL_ASSERT(index >= 0 && index <= Count(), "Item index out of range");
  items_.insert(items_.begin() + index, view);
  view->installEventFilter(this);
}

void TPrjListView::MoveItem(int from, int to) {
  VL_ASSERT(from >= 0 && from < Count() && to >= 0 && to < Count(), "Item index out of range");
  TVLNodeIconView* view = items_[static_cast<std::size_t>(from)];
  items_.erase(items_.begin() + from);
  items_.insert(items_.begin() + to, view);
}

void TPrjListView::ClearItems() {
  ItemsReleasing();
  Selection.CurrentIndex = -1;
  items_.clear();
  pressed_ = nullptr;
}

int TPrjListView::InsertionIndex() const {
  return CurrentIndex() == -1 ? 0 : CurrentIndex() + 1;
}

DropZone TPrjListView::ZoneAt(const QPoint& viewportPos, int& position) const {
  const QPoint pos = Canvas()->mapFrom(viewport(), viewportPos);
  for (int i = Count() - 1; i >= 0; --i) {
    if (items_[static_cast<std::size_t>(i)]->geometry().contains(pos)) {
      position = i;
      return DropZone::Thumbnail;
    }
  }
  for (int i = static_cast<int>(owner_.arrows_.size()) - 1; i >= 0; --i) {
    const TArrowControl* arrow = owner_.arrows_[static_cast<std::size_t>(i)];
    if (arrow->isVisible() && arrow->geometry().contains(pos)) {
      position = arrow->Tag;
      return DropZone::Arrow;
    }
  }
  if (owner_.startArrow_->geometry().contains(pos)) {
    position = 0;
    return DropZone::StartArrow;
  }
  position = Tag;
  return DropZone::EmptyArea;
}

bool TPrjListView::AcceptDrag(QDropEvent* event) {
  const QMimeData* data = event->mimeData();
  int position = 0;
  const DropZone zone = ZoneAt(event->position().toPoint(), position);
  if (data->hasFormat(MoveMimeType())) {
    const QList<QByteArray> parts = data->data(MoveMimeType()).split(':');
    if (parts.size() != 3 || MoveToken(this, 0).split(':').mid(0, 2) != parts.mid(0, 2)) return false;
    bool ok = false;
    const int dragged = parts[2].toInt(&ok);
    if (!ok || dragged < 0 || dragged >= Count()) return false;
    if (!MoveDropAllowed(zone, position, dragged)) return false;
    // The strip's drag offers copying only, so that a file manager never moves a slide's file away.
    event->setDropAction(Qt::CopyAction);
    return true;
  }
  if (!data->hasUrls()) return false;
  if (owner_.OnHint)
    owner_.OnHint(ShellDropHint(zone, position, static_cast<int>(data->urls().size()), Count() == 0));
  if (zone == DropZone::Thumbnail) return false;
  event->setDropAction(event->possibleActions().testFlag(Qt::LinkAction) ? Qt::LinkAction : Qt::CopyAction);
  return true;
}

void TPrjListView::dragEnterEvent(QDragEnterEvent* event) {
  // Entering is accepted for any data the strip may take somewhere; each move decides for its place.
  if (event->mimeData()->hasFormat(MoveMimeType()) || event->mimeData()->hasUrls()) {
    AcceptDrag(event);
    event->accept();
    return;
  }
  event->ignore();
}

void TPrjListView::dragMoveEvent(QDragMoveEvent* event) {
  const int step = AutoScrollStep(event->position().toPoint().x(), viewport()->width());
  if (step != 0) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() + step * bar->singleStep());
  }
  if (AcceptDrag(event)) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TPrjListView::dragLeaveEvent(QDragLeaveEvent* event) {
  if (owner_.OnHint) owner_.OnHint("");
  event->accept();
}

void TPrjListView::dropEvent(QDropEvent* event) {
  if (owner_.OnHint) owner_.OnHint("");
  if (!AcceptDrag(event)) {
    event->ignore();
    return;
  }
  int position = 0;
  ZoneAt(event->position().toPoint(), position);
  event->accept();
  if (event->mimeData()->hasFormat(MoveMimeType())) {
    owner_.DropMove(position);
    return;
  }
  const vl::browsers::ShellDropFiles drop = vl::browsers::SplitShellDrop(event->mimeData()->urls());
  const std::string refused = vl::browsers::RefusedDropMessage(drop.Refused);
  if (!drop.Files.empty()) owner_.DropFiles(drop.Files, position);
  if (!refused.empty()) PrjMsgViewer().Error(refused);
}

bool TPrjListView::eventFilter(QObject* watched, QEvent* event) {
  // The scroll area watches its canvas too; only the views start drags.
  auto* view = dynamic_cast<TVLNodeIconView*>(watched);
  if (view == nullptr || view->List() != this) return TVL_ListViewScrollBox::eventFilter(watched, event);
  if (event->type() == QEvent::MouseButtonPress) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() == Qt::LeftButton) {
      pressed_ = view;
      pressPos_ = mouse->position().toPoint();
    }
  } else if (event->type() == QEvent::MouseButtonRelease) {
    pressed_ = nullptr;
  } else if (event->type() == QEvent::MouseMove && pressed_ == view) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if ((mouse->buttons() & Qt::LeftButton) &&
        (mouse->position().toPoint() - pressPos_).manhattanLength() >= QApplication::startDragDistance()) {
      pressed_ = nullptr;
      StartDrag(*view);
      return true;
    }
  }
  return TVL_ListViewScrollBox::eventFilter(watched, event);
}

QMimeData* TPrjListView::CreateDragData(int index) const {
  auto* data = new QMimeData;
  data->setData(MoveMimeType(), MoveToken(this, index));
  QList<QUrl> urls;
  for (int i = 0; i < Count(); ++i) {
    if (!IsSelected(i)) continue;
    const std::string path = items_[static_cast<std::size_t>(i)]->NodeData()->ResolvedMediaPath();
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_regular_file(path, ec))
      urls.push_back(
          QUrl::fromLocalFile(QString::fromStdString(std::filesystem::absolute(path, ec).string())));
  }
  if (!urls.empty()) data->setUrls(urls);
  return data;
}

void TPrjListView::StartDrag(TVLNodeIconView& view) {
  const int index = static_cast<int>(std::find(items_.begin(), items_.end(), &view) - items_.begin());
  VL_ASSERT(index < Count(), "The dragged view is not in the project list");
  // The drag carries the whole selection: the press on a selected slide kept it.
  Selection.DragStarted();
  auto* drag = new QDrag(this);
  drag->setMimeData(CreateDragData(index));
  if (!view.Thumbnail().isNull())
    drag->setPixmap(QPixmap::fromImage(view.Thumbnail().scaled(64, 64, Qt::KeepAspectRatio)));
  // Copy and link only: whatever the target does, the dragged files stay where they are.
  const Qt::DropActions offered = Qt::CopyAction | Qt::LinkAction;
  if (RunDrag)
    RunDrag(*drag, offered);
  else
    drag->exec(offered, Qt::CopyAction);
}

// ---------------------------------------------------------------------------------------------------
// TPrjView

TPrjView::TPrjView(TProjectDocument& document, QWidget* stripParent) : document_(&document) {
  setObjectName("PrjView");
  subscription_ = document.Listen([this](const TProjectNotice& notice) { DocumentNotice(notice); });
  document.CurrentSlide = [this] { return list_ ? list_->CurrentIndex() : -1; };
  list_ = new TPrjListView(*this, stripParent);
  startArrow_ = new TStartArrowControl(list_->Canvas());
  startArrow_->show();
  list_->viewport()->installEventFilter(this);
  if (stripParent != nullptr) {
    if (stripParent->layout() == nullptr) {
      auto* layout = new QVBoxLayout(stripParent);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    stripParent->layout()->addWidget(list_);
    list_->show();
  }
  BuildViews();
  Layout();
}

TPrjView::~TPrjView() {
  destroying_ = true;
  // The workers go first: none may post to this strip once it is being destroyed.
  workers_.reset();
  if (document_ != nullptr) document_->CurrentSlide = nullptr;
  // The views and arrows are the list's children and go with it. When the strip panel went first
  // (the main window closing), they are gone already.
  if (list_) {
    list_->viewport()->removeEventFilter(this);
    list_->ClearItems();
    delete list_.data();
  }
}

TProjectDocument& TPrjView::Document() const {
  VL_ASSERT(document_ != nullptr, "The slide strip's document went");
  return *document_;
}

int TPrjView::Count() const {
  return document_ ? document_->Project().GetCount() : 0;
}

TVLNodeIconView& TPrjView::View(int index) const {
  VL_ASSERT(index >= 0 && index < Count() && views_.size() == static_cast<std::size_t>(Count()),
            "View index out of range");
  return *views_[static_cast<std::size_t>(index)];
}

TArrowControl& TPrjView::Arrow(int index) const {
  VL_ASSERT(index >= 0 && index < static_cast<int>(arrows_.size()), "Arrow index out of range");
  return *arrows_[static_cast<std::size_t>(index)];
}

int TPrjView::FindIndex(const TVLNodeIconView* view) const {
  const auto found = std::find(views_.begin(), views_.end(), view);
  VL_ASSERT(found != views_.end(), "The view is not in the slide strip");
  return static_cast<int>(found - views_.begin());
}

void TPrjView::DocumentNotice(const TProjectNotice& notice) {
  switch (notice.Kind) {
    case TProjectNotice::TKind::Edited:
      return;
    case TProjectNotice::TKind::Releasing:
      ClearViews();
      return;
    case TProjectNotice::TKind::Closing:
      ClearViews();
      document_ = nullptr;
      return;
    case TProjectNotice::TKind::Replaced:
      BuildViews();
      Layout();
      SelectCurrent(notice.CurrentIndex);
      ThumbnailsLeftChanged();
      if (IdleWorkActive() && OnIdleWorkPending) OnIdleWorkPending();
      return;
  }
}

void TPrjView::RebuildViews() {
  ClearViews();
  BuildViews();
  Layout();
  list_->ClearSelection();
  ThumbnailsLeftChanged();
  if (IdleWorkActive() && OnIdleWorkPending) OnIdleWorkPending();
}

bool TPrjView::IdleStep() {
  if (!IdleWorkActive() || !list_) return false;
  if (QCoreApplication::closingDown()) {
    CancelThumbnails();
    return false;
  }
  if (!workers_) {
    workers_ = vl::browsers::MakeWorkersWaking(this, wakePosted_, [this] {
      if (IdleWorkActive() && OnIdleWorkPending) OnIdleWorkPending();
    });
  }
  if (!framePictures_) framePictures_ = std::make_unique<vl::browsers::TFramePictureCache>();
  ApplyReady();
  const int bound = kPendingPerWorker * workers_->Threads();
  bool moreHere = false;
  // Rendering a slide for its thumbnail lays out and loads its objects, which is no edit: the project
  // stays as modified as it was, and sends no change notice meanwhile (a project being loaded sends
  // none either).
  const bool wasModified = Document().GetModified();
  const bool notifying = Project().GetNotifyChanges();
  Project().SetNotifyChanges(false);
  {
    const vl::browsers::TFramePicturePass pass(*framePictures_);
    QElapsedTimer clock;
    clock.start();
    bool madeHere = false;
    for (TVLNodeIconView* view : WaitingInViewOrder()) {
      // Nothing more can be asked or made in this pass.
      if (static_cast<int>(asked_.size()) >= bound && madeHere && clock.elapsed() >= kPassBudgetMs) {
        moreHere = true;
        break;
      }
      if (auto* image = dynamic_cast<TImageNodeIconView*>(view)) {
        if (static_cast<int>(asked_.size()) >= bound) continue;
        asked_.push_back({view, workers_->Submit(image->Request()), {}, nullptr});
        waiting_.erase(view);
        continue;
      }
      // A complex slide is drawn here once the workers have decoded its pictures.
      if (auto* frame = dynamic_cast<TFrameNodeIconView*>(view); frame && AskFramePictures(*frame, bound))
        continue;
      if (madeHere && clock.elapsed() >= kPassBudgetMs) {
        moreHere = true;
        continue;
      }
      waiting_.erase(view);
      frameKeys_.erase(view);
      madeHere = true;
      try {
        view->RefreshThumbnail();
      } catch (const std::exception& e) {
        // Whatever one slide holds, the others still get their thumbnails.
        view->SetThumbnail(TGfxMachine::InBitmapToBitmap(*TGfxMachine::LoadErrorPicture(e.what())));
      }
    }
  }
  Project().SetNotifyChanges(notifying);
  if (!wasModified && Document().GetModified()) Document().SetModified(false);
  ThumbnailsLeftChanged();
  if (waiting_.empty()) framePictures_.reset();
  // Thumbnails made here want the next pass at once; the workers' outcomes call when they are done.
  if (moreHere && OnIdleWorkPending) OnIdleWorkPending();
  return true;
}

bool TPrjView::AskFramePictures(const TFrameNodeIconView& view, int bound) {
  auto keys = frameKeys_.find(&view);
  if (keys == frameKeys_.end()) keys = frameKeys_.emplace(&view, view.PictureKeys()).first;
  bool waiting = false;
  for (const vl::browsers::TFramePictureKey& key : keys->second) {
    if (framePictures_->Find(key) != nullptr) continue;
    waiting = true;
    const bool asked = std::any_of(asked_.begin(), asked_.end(),
                                   [&key](const Asked& a) { return a.Picture != nullptr && a.Key == key; });
    if (asked || static_cast<int>(asked_.size()) >= bound) continue;
    auto picture = std::make_shared<vl::browsers::TFramePicture>();
    vl::browsers::ThumbnailRequest request;
    request.Path = key.Path;
    request.Stamp = key.Stamp;
    request.View = key.Box;
    request.ClockMs = vl::browsers::Thumbnails().ClockMs;
    // The picture goes to the slot the strip reads when the outcome comes; the outcome carries nothing.
    request.Make = [key, picture, decode = vl::browsers::Thumbnails().MakeFramePicture](const std::string&,
                                                                                        QSize, QSize) {
      *picture = decode(key);
      vl::browsers::MadeThumbnail made;
      made.Scaled = false;
      return made;
    };
    asked_.push_back({nullptr, workers_->Submit(std::move(request)), key, std::move(picture)});
    ++picturesAsked_;
  }
  return waiting;
}

std::vector<TVLNodeIconView*> TPrjView::WaitingInViewOrder() const {
  std::vector<TVLNodeIconView*> order;
  if (waiting_.empty()) return order;
  const QRect visible(list_->Canvas()->mapFrom(list_->viewport(), QPoint(0, 0)), list_->viewport()->size());
  const std::size_t count = views_.size();
  std::size_t first = 0;
  while (first < count && !views_[first]->geometry().intersects(visible)) ++first;
  if (first == count) first = 0;
  order.reserve(waiting_.size());
  for (std::size_t k = 0; k < count; ++k) {
    TVLNodeIconView* view = views_[(first + k) % count];
    if (waiting_.count(view) != 0) order.push_back(view);
  }
  return order;
}

bool TPrjView::ApplyReady() {
  std::vector<std::pair<std::uint64_t, vl::browsers::ThumbnailOutcome>> ready = workers_->TakeReady();
  for (auto& [ticket, outcome] : ready) {
    VL_ASSERT(!asked_.empty() && asked_.front().Ticket == ticket, "Thumbnails came back out of order");
    if (Asked& asked = asked_.front(); asked.Picture != nullptr) {
      // A file gone meanwhile, or a decode that raised, is loaded as without the thumbnail, which shows
      // why.
      if (outcome.From == vl::browsers::ThumbnailOutcome::Source::Missing || outcome.Made.Failed)
        asked.Picture->Failed = true;
      if (framePictures_) framePictures_->Keep(asked.Key, std::move(*asked.Picture));
      --picturesAsked_;
      asked_.pop_front();
      continue;
    }
    // A view deleted meanwhile drops its thumbnail.
    if (auto* image = dynamic_cast<TImageNodeIconView*>(asked_.front().View.data())) {
      try {
        image->ApplyThumbnail(std::move(outcome));
      } catch (const std::exception& e) {
        image->SetThumbnail(TGfxMachine::InBitmapToBitmap(*TGfxMachine::LoadErrorPicture(e.what())));
      }
    }
    asked_.pop_front();
  }
  return !ready.empty();
}

void TPrjView::ForgetThumbnail(const TVLNodeIconView* view) {
  waiting_.erase(view);
  frameKeys_.erase(view);
  // An asked view's outcome is dropped when it comes (its pointer is null by then).
}

void TPrjView::CancelThumbnails() {
  if (workers_) workers_->Cancel();
  asked_.clear();
  picturesAsked_ = 0;
  waiting_.clear();
  frameKeys_.clear();
  framePictures_.reset();
  ThumbnailsLeftChanged();
}

void TPrjView::ThumbnailsLeftChanged() {
  const int left = ThumbnailsLeft();
  if (left == lastLeft_) return;
  lastLeft_ = left;
  if (OnThumbnailsLeft) OnThumbnailsLeft(left);
}

void TPrjView::SelectCurrent(int index) {
  if (index < 0 || index >= Count()) {
    list_->ClearSelection();
    return;
  }
  list_->SelectItem(index, true, Qt::NoModifier, true);
}

void TPrjView::Layout() {
  if (inLayout_ || list_ == nullptr || startArrow_ == nullptr) return;
  vl::FlagScope scope(inLayout_);
  StripLayoutInput input;
  for (const TVLNodeIconView* view : views_) input.Views.push_back(view->size());
  input.NewViewHeight = NewViewHeight();
  input.SlidesPerRow = slidesPerRow_;
  input.ClientWidth = list_->viewport()->width();
  layout_ = LayoutStrip(input);
  startArrow_->setGeometry(layout_.Start);
  // Each child shown on a showing canvas makes Qt look for the widget under the mouse among all of
  // them: a whole project's views are shown while the canvas is hidden and come up with it at once.
  QWidget* canvas = list_->Canvas();
  const long hidden = std::count_if(views_.begin(), views_.end(),
                                    [](const TVLNodeIconView* view) { return view->isHidden(); });
  QWidget* focus = QApplication::focusWidget();
  const bool showAtOnce = hidden > kShownOneByOne && canvas->isVisible() && !canvas->isAncestorOf(focus);
  if (showAtOnce) canvas->hide();
  for (std::size_t i = 0; i < views_.size(); ++i) {
    TVLNodeIconView* view = views_[i];
    view->setGeometry(layout_.Views[i]);
    arrows_[i]->setGeometry(layout_.Arrows[i]);
    arrows_[i]->Tag = static_cast<int>(i) + 1;
    if (view->isHidden()) view->show();
    if (arrows_[i]->isHidden()) arrows_[i]->show();
    // The caption shows the position, which a move or delete may have changed.
    view->update();
  }
  list_->Tag = Count();
  canvas->resize(std::max(layout_.ContentWidth, 1), std::max(layout_.ContentHeight, 1));
  if (showAtOnce) canvas->show();
}

std::vector<std::string> TPrjView::MediaFiles() const {
  std::vector<std::string> files;
  for (int i = 0; i < Project().GetCount(); ++i) {
    const TVLNodeData* node = Project().GetItem(i);
    if (node == nullptr) continue;
    // A bare name stored in the project lies in the project's folder, where the browsers show it.
    if (!node->GetMediaFilePath().empty()) files.push_back(node->ResolvedMediaPath());
  }
  return files;
}

bool TPrjView::UsesMediaFile(const std::string& path) const {
  const auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string wanted = lower(path);
  for (const std::string& file : MediaFiles())
    if (lower(file) == wanted) return true;
  return false;
}

int TPrjView::StripHeight() const {
  const int frame = list_->frameWidth() * 2;
  return list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + RowHeight() + kRowPadding + frame;
}

void TPrjView::SetSlidesPerRow(int count) {
  slidesPerRow_ = std::max(count, 0);
  Layout();
}

void TPrjView::InsertNode(std::unique_ptr<TVLNodeData> node, int index, bool layout) {
  VL_ASSERT(node != nullptr, "No node to insert");
  VL_ASSERT(index >= 0 && index <= Count(), "Insert index out of range");
  TVLNodeData* raw = node.get();
  Project().InsertNode(index, std::move(node));
  CreateNodeView(index, raw, layout);
}

TVLNodeIconView& TPrjView::ReplaceNode(int index, std::unique_ptr<TVLNodeData> node, bool layout) {
  VL_ASSERT(node != nullptr, "No node to put in");
  VL_ASSERT(index >= 0 && index < Count(), "Replace index out of range");
  // The old view goes first: it shows the node that the project frees.
  list_->DeleteItem(index, false, true);
  TVLNodeData* raw = node.get();
  Project().ReplaceItem(index, std::move(node));
  return CreateNodeView(index, raw, layout);
}

TVLNodeIconView& TPrjView::CreateNodeView(int index, TVLNodeData* node, bool layout) {
  TVLNodeIconView* view = CreateNodeIconView(node, list_->Canvas(), false);
  if (OnMediaFileUsed) OnMediaFileUsed(node->ResolvedMediaPath());
  AddViewAt(index, view, layout);
  return *view;
}

void TPrjView::AddViewAt(int index, TVLNodeIconView* view, bool layout) {
  view->SetList(list_);
  // A whole project shows placeholders at once; its thumbnails come in idle passes.
  if (buildingViews_)
    waiting_.insert(view);
  else
    view->RefreshThumbnail();
  ForwardIconViewEvents(*view, OnItemDoubleClick, OnThumbnailChanged);
  view->move(view->x(), 10);
  auto* arrow = new TArrowControl(list_->Canvas());
  // No stacking order to keep: the layout puts each arrow beside the views it points between.
  views_.insert(views_.begin() + index, view);
  arrows_.insert(arrows_.begin() + index, arrow);
  list_->InsertItem(index, view);
  list_->Tag = Count();
  if (layout) Layout();
}

void TPrjView::BuildViews() {
  vl::FlagScope scope(buildingViews_);
  for (int i = 0; i < Count(); ++i) CreateNodeView(i, Project().GetItem(i), false);
}

void TPrjView::ClearViews() {
  CancelThumbnails();
  if (!list_) {
    // The strip panel went first and took the views and arrows with it.
    views_.clear();
    arrows_.clear();
    return;
  }
  list_->ClearItems();
  std::vector<TVLNodeIconView*> views;
  std::vector<TArrowControl*> arrows;
  views.swap(views_);
  arrows.swap(arrows_);
  for (TVLNodeIconView* view : views) delete view;
  for (TArrowControl* arrow : arrows) delete arrow;
  list_->Tag = 0;
}

void TPrjView::ItemDeleted(int index, bool keepNode) {
  VL_ASSERT(index >= 0 && index < static_cast<int>(views_.size()), "View index out of range");
  ForgetThumbnail(views_[static_cast<std::size_t>(index)]);
  delete views_[static_cast<std::size_t>(index)];
  delete arrows_[static_cast<std::size_t>(index)];
  views_.erase(views_.begin() + index);
  arrows_.erase(arrows_.begin() + index);
  if (!keepNode) Project().DeleteNode(index);
}

void TPrjView::MoveItem(int from, int to) {
  VL_ASSERT(from >= 0 && from < Count() && to >= 0 && to < Count(), "Move index out of range");
  if (from == to) return;
  auto moveIn = [from, to](auto& items) {
    auto item = items[static_cast<std::size_t>(from)];
    items.erase(items.begin() + from);
    items.insert(items.begin() + to, item);
  };
  moveIn(views_);
  moveIn(arrows_);
  list_->MoveItem(from, to);
  Project().MoveItem(from, to);
}

void TPrjView::MoveSelectionTo(int target) {
  const std::vector<int> selected = SelectedIndexes();
  list_->ClearSelection();
  const SelectionMove plan = MoveSelection(Count(), selected, target);
  for (const auto& [from, to] : plan.Moves) MoveItem(from, to);
  Layout();
  for (std::size_t i = 0; i < plan.Select.size(); ++i)
    list_->SelectItem(plan.Select[i], false, Qt::NoModifier, i + 1 == plan.Select.size());
}

void TPrjView::DeleteSelected(bool deleteFiles) {
  list_->DeleteSelected(deleteFiles);
  Layout();
  list_->Tag = Count();
}

int TPrjView::AddFiles(const std::vector<std::string>& files, int position) {
  VL_ASSERT(position >= 0 && position <= Count(), "Insert position out of range");
  list_->ClearSelection();
  int added = 0;
  for (const std::string& file : files) {
    std::unique_ptr<TVLNodeData> node =
        TVLNodeData::ProduceNodeData(file, Project().Settings.get(), &Project());
    if (WantsSecondChannel(file, node->GetKind(), Project().HasMusicBefore(position))) {
      if (auto* audio = dynamic_cast<TAudioNode*>(node.get())) audio->SetSecondChannelSelected(true);
    }
    node->SetShortCut(true);
    InsertNode(std::move(node), position, true);
    list_->SelectItem(position, false, Qt::NoModifier, false);
    ++position;
    ++added;
  }
  return added;
}

int TPrjView::InsertNewNode(int kind) {
  const int previous = list_->CurrentIndex();
  const int position = list_->InsertionIndex();
  list_->ClearSelection();
  InsertNode(TVLNodeData::CreateOfKind(kind, Project().Settings.get(), &Project()), position, true);
  list_->SelectItem(position, true, Qt::NoModifier, true);
  list_->repaint();
  if (kind == TVLNodeData::KindMenu || View(position).EditNode()) return position;
  DeleteSelected(false);
  if (previous >= 0 && previous < Count()) list_->SelectItem(previous, false, Qt::NoModifier, false);
  return -1;
}

std::vector<int> TPrjView::SelectedIndexes() const {
  std::vector<int> result;
  for (int i = 0; i < list_->Count(); ++i)
    if (list_->IsSelected(i)) result.push_back(i);
  return result;
}

int TPrjView::FirstSelected() const {
  for (int i = 0; i < list_->Count(); ++i)
    if (list_->IsSelected(i)) return i;
  return -1;
}

int TPrjView::SelectedCount() const {
  const int first = FirstSelected();
  if (first == -1) return 0;
  int count = 0;
  for (int i = first; i < list_->Count(); ++i)
    if (list_->IsSelected(i)) ++count;
  return count;
}

int TPrjView::SelectionKind() const {
  int kind = -1;
  for (int i = 0; i < list_->Count(); ++i) {
    if (!list_->IsSelected(i)) continue;
    const int k = views_[static_cast<std::size_t>(i)]->NodeData()->GetKind();
    if (kind == -1) {
      kind = k;
    } else if (kind != k) {
      return TVLNodeData::KindMixed;
    }
  }
  VL_ASSERT(kind != -1, "678564");
  VL_ASSERT(kind != TVLNodeData::KindUninitialised, "4565464562");
  return kind;
}

void TPrjView::DropMove(int position) {
  const TProjectEdit edit = Document().Edit("Drag-move within project");
  MoveSelectionTo(position);
}

void TPrjView::DropFiles(const std::vector<std::string>& files, int position) {
  if (files.empty()) return;
  const TProjectEdit edit = Document().Edit("Drag-add to project");
  AddFiles(files, position);
}

bool TPrjView::eventFilter(QObject* watched, QEvent* event) {
  // Fit to width follows the list's visible width (which a scroll bar coming or going changes too).
  if (watched == list_->viewport() && event->type() == QEvent::Resize && !buildingViews_) Layout();
  return QObject::eventFilter(watched, event);
}
