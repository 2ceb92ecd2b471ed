/*
 * Runs the shared life of every transition effect and picks the effect class for a spec. Prepare
 * clips the area, fills the canvas with the old picture and calls the subclass's OnPrepare,
 * sometimes with the copy on a helper thread. DrawProgress and DrawFrame check state and clamp
 * their input before handing on to OnDrawProgress or OnDrawFrame. Finish lets the subclass free
 * its tables, then copies the new picture over the area. Subclasses draw through CopyFromNew and
 * CopyFromOld, which clip to the area.
 */
#include "platform/effects/TransitionEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/Bitmap32.h"
#include "platform/effects/BlendEffect.h"
#include "platform/effects/BlockEffect.h"
#include "platform/effects/CircleEffect.h"
#include "platform/effects/DiagonalEffect.h"
#include "platform/effects/DripEffect.h"
#include "platform/effects/FuseEffect.h"
#include "platform/effects/InstantEffect.h"
#include "platform/effects/PushEffect.h"
#include "platform/effects/RadialEffect.h"
#include "platform/effects/SharedWork.h"
#include "platform/effects/SlideEffect.h"
#include "platform/effects/WipeEffect.h"
#include "pool/Assert.h"

namespace vl {

// An empty rectangle's corners are ignored, so an empty changed rectangle united with
// {10,10,20,20} gives {10,10,20,20} rather than a box stretched to the empty one; two empty inputs
// give a default Rect.
Rect UnionRect(const Rect& a, const Rect& b) {
  if (a.IsEmpty()) return b.IsEmpty() ? Rect{} : b;
  if (b.IsEmpty()) return a;
  return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
          std::max(a.Bottom, b.Bottom)};
}

namespace {

// Pictures at least this large are copied into the canvas aside (about a quarter of a 1080p screen).
constexpr std::int64_t kCopyAsideFrom = 1 << 19;

}  // namespace

TransitionEffect::TransitionEffect() = default;
TransitionEffect::~TransitionEffect() = default;

void TransitionEffect::Prepare(const Bitmap32& oldPicture, const Bitmap32& newPicture, const Rect& area) {
  VL_ASSERT(oldPicture.Width() == newPicture.Width() && oldPicture.Height() == newPicture.Height(),
            "TransitionEffect::Prepare: the old and new pictures differ in size");
  // Cleared first so that, if the copy or OnPrepare throws, the effect stays unprepared and later
  // drawing calls assert.
  prepared_ = false;
  old_ = &oldPicture;
  new_ = &newPicture;
  if (!canvas_) canvas_ = std::make_unique<Bitmap32>();
  // Clipped to the old picture only; the assertion above makes the new picture the same size.
  area_ = area.Intersected(oldPicture.BoundsRect());
  // Reset so an incremental effect starts again from frame 1 on each run.
  lastFrame_ = 0;
  // A screen's worth of copying is offered to a kept helper thread while the effect builds its
  // tables; when no helper has taken it by then, this thread copies.
  const std::int64_t pixels = std::int64_t{oldPicture.Width()} * oldPicture.Height();
  // Only effects whose OnPrepare keeps off the canvas may overlap it with the copy. Pictures under
  // 1 << 19 = 524,288 pixels (for example 1024x512) are copied first on this thread.
  if (BuildsTables() && pixels >= kCopyAsideFrom) {
    SharedWork copy(1, [&](std::size_t) { canvas_->Assign(oldPicture); });
    OnPrepare();  // when it throws, the copy's destructor waits for a copy under way
    // Runs the copy here if no helper took it, waits for a helper that did, and rethrows what the
    // copy threw; the canvas may be read only after this.
    copy.Finish();
  } else {
    // Copied before OnPrepare, so these effects find the old picture already in the canvas.
    canvas_->Assign(oldPicture);
    OnPrepare();
  }
  prepared_ = true;
}

void TransitionEffect::WarmTables(Point pictureSize, const Rect& area) {
  VL_ASSERT(!prepared_, "TransitionEffect::WarmTables: the effect is running");
  // Sets area_ only for the call, so OnWarmTables sees Area() as Prepare would; it is cleared
  // again afterwards and the effect stays unprepared.
  area_ = area.Intersected(Rect::FromSize(0, 0, pictureSize.X, pictureSize.Y));
  if (!area_.IsEmpty()) OnWarmTables(pictureSize.X);
  area_ = {};
}

const Bitmap32& TransitionEffect::Canvas() const {
  VL_ASSERT(canvas_ != nullptr, "TransitionEffect::Canvas: the effect was not prepared");
  return *canvas_;
}

Rect TransitionEffect::DrawProgress(double progress) {
  VL_ASSERT(prepared_, "TransitionEffect::DrawProgress: the effect was not prepared");
  if (!(progress >= 0.0)) progress = 0.0;  // also catches NaN
  if (progress > 1.0) progress = 1.0;
  if (area_.IsEmpty()) return {};
  if (!IsIncremental()) return OnDrawProgress(progress);
  // With FrameCount 40 and progress 0.5 the target is 20; if frames 1..12 are drawn, frames 13..20
  // are drawn now and their changed rectangles united. A progress at or below what was drawn draws
  // nothing, since frames only add.
  const int target = static_cast<int>(std::lround(progress * FrameCount()));
  Rect changed;
  while (lastFrame_ < target) changed = UnionRect(changed, DrawFrame(lastFrame_ + 1));
  return changed;
}

Rect TransitionEffect::DrawFrame(int frame) {
  VL_ASSERT(prepared_, "TransitionEffect::DrawFrame: the effect was not prepared");
  if (!IsIncremental() || frame < 1 || frame > FrameCount()) return {};
  // Recorded before the empty-area check, so DrawProgress's loop always moves on; lastFrame_ takes
  // whatever valid frame is passed, not only the next one.
  lastFrame_ = frame;
  if (area_.IsEmpty()) return {};
  return OnDrawFrame(frame).Intersected(area_);
}

Rect TransitionEffect::Finish() {
  VL_ASSERT(prepared_, "TransitionEffect::Finish: the effect was not prepared");
  // OnFinish runs first, so the new picture copied afterwards is the last thing drawn over the
  // area.
  OnFinish();
  return CopyFromNew(area_);
}

Rect TransitionEffect::CopyFromNew(const Rect& rect) {
  const Rect r = rect.Intersected(area_);
  if (!r.IsEmpty()) CopyRect(*canvas_, r.Left, r.Top, *new_, r);
  return r;
}

Rect TransitionEffect::CopyFromOld(const Rect& rect) {
  const Rect r = rect.Intersected(area_);
  if (!r.IsEmpty()) CopyRect(*canvas_, r.Left, r.Top, *old_, r);
  return r;
}

std::unique_ptr<TransitionEffect> CreateEffect(const EffectSpec& spec) {
  switch (spec.Family) {
    case EffectFamily::Wipe:
      return std::make_unique<WipeEffect>(spec.Direction, spec.Param1);
    case EffectFamily::Slide:
      // Only a value of exactly 1 switches elasticity on; -1 and every other value leave it off.
      return std::make_unique<SlideEffect>(spec.Direction, spec.Param1 == 1, spec.Param2 == 1);
    case EffectFamily::Push:
      return std::make_unique<PushEffect>(spec.Direction);
    case EffectFamily::Fuse:
      return std::make_unique<FuseEffect>(spec.Param1);
    case EffectFamily::Drip:
      return std::make_unique<DripEffect>(spec.Direction);
    case EffectFamily::Radial:
      return std::make_unique<RadialEffect>(spec.Param1, spec.Param2);
    case EffectFamily::Diagonal:
      return std::make_unique<DiagonalEffect>(spec.Param1, spec.Param2);
    case EffectFamily::Circle:
      return std::make_unique<CircleEffect>(spec.Param1, spec.Param2);
    case EffectFamily::Block:
      return std::make_unique<BlockEffect>(spec.Param1, spec.Param2, spec.Param3, spec.Param4);
    case EffectFamily::Blend:
      return std::make_unique<BlendEffect>();
    case EffectFamily::None:
      break;
  }
  // None and any family value outside the enumerators get the instant effect.
  return std::make_unique<InstantEffect>();
}

}  // namespace vl
