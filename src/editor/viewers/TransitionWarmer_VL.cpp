#include "editor/viewers/TransitionWarmer_VL.h"

#include <algorithm>

#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/transitions/Wipes_Prj.h"

namespace vl::viewers {

namespace {

// Where the object's picture will lie in the frame, as its rendering places it (see
// TVLMediaObject::Compose): a tiled or solid picture fills the object, another lies at its layout
// rectangle. Before the picture is loaded its size is unknown, and the object's place stands for it.
vl::Rect PictureArea(TVLMediaObject& object) {
  const vl::Rect bounds = object.BoundsRect();
  if (!object.Source || object.Source->Empty() || object.GetTile()) return bounds;
  const vl::Rect layout = object.GetLayoutRect();
  if (object.GetSolid())
    return vl::Rect::FromSize(bounds.Left, bounds.Top, std::max(layout.Width(), bounds.Width()),
                              std::max(layout.Height(), bounds.Height()));
  return vl::Rect::FromSize(bounds.Left + layout.Left, bounds.Top + layout.Top, layout.Width(),
                            layout.Height());
}

}  // namespace

std::optional<WarmRequest> TransitionToWarm(TVLNodeData* node) {
  auto* frame = dynamic_cast<TFrameNodeData*>(node);
  if (frame == nullptr || frame->GetObjectCount() == 0) return std::nullopt;
  auto* background = dynamic_cast<TVLMediaObject*>(frame->GetObject(0));
  if (background == nullptr) return std::nullopt;
  WarmRequest request;
  request.Id = TWipeUtils::FixedWipeId(background->GetWipeGroupIdx(), background->GetWipeIdx(),
                                       background->GetIsBackground());
  if (request.Id <= 0) return std::nullopt;
  // The frame's view is as large as the frame (see TViewFrameForm); the transition runs over the
  // background's picture where it lies in it.
  request.PictureSize = {std::max(1, frame->GetFrameWidth()), std::max(1, frame->GetFrameHeight())};
  request.Area = PictureArea(*background)
                     .Intersected(vl::Rect::FromSize(0, 0, request.PictureSize.X, request.PictureSize.Y));
  if (request.Area.IsEmpty()) return std::nullopt;
  return request;
}

}  // namespace vl::viewers

TTransitionWarmer::~TTransitionWarmer() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.reset();
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TTransitionWarmer::Warm(const vl::viewers::WarmRequest& request) {
  {
    std::lock_guard lock(mutex_);
    waiting_ = request;
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
  }
  changed_.notify_all();
}

void TTransitionWarmer::Drop() {
  std::lock_guard lock(mutex_);
  waiting_.reset();
  changed_.notify_all();
}

bool TTransitionWarmer::WaitUntilIdle(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, bound, [this] { return !waiting_ && !working_; });
}

void TTransitionWarmer::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || waiting_.has_value(); });
    if (stopping_) return;
    const vl::viewers::WarmRequest request = *waiting_;
    waiting_.reset();
    working_ = true;
    lock.unlock();
    // The warm only saves the transition time: one that fails (short of memory) leaves the
    // transition to work its tables out as it starts, where a fault is reported on the GUI thread.
    try {
      TWipeUtils::WarmTables(request.Id, request.PictureSize, request.Area);
    } catch (...) {
    }
    lock.lock();
    working_ = false;
    changed_.notify_all();
  }
}
