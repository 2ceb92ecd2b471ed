/*
 * Keeps a tree of controls linked by raw parent and child pointers, where a child's place in its
 * parent's list is its stacking order: later children paint over earlier ones and are hit first.
 * Each control caches a Placement (its root, its offset and visible rectangle in root coordinates,
 * whether it and every ancestor are visible, and a frame offset and clip that accumulate only
 * through parents marked framePart_), computed lazily from its parent's. Changing bounds, parent
 * or visibility unplaces the control and its subtree, so the next question recomputes them.
 * Invalidate maps a local area to root coordinates for the root's OnInvalidate.
 */
#include "platform/controls/Control.h"

#include <algorithm>

#include "pool/Assert.h"

namespace vl {

// The clip is cut to the target bitmap, so every draw below stays inside it.
PaintContext::PaintContext(Bitmap32& target, Point origin, const Rect& clip)
    : target_(target), origin_(origin), clip_(clip.Intersected(target.BoundsRect())) {}

void PaintContext::DrawBitmap(const Bitmap32& picture, int x, int y) {
  const Rect dst =
      Rect::FromSize(origin_.X + x, origin_.Y + y, picture.Width(), picture.Height()).Intersected(clip_);
  if (dst.IsEmpty()) return;
  // The source is the destination moved back into the picture's own coordinates: origin (10,20), x
  // 5, a 30 by 30 picture and a clip starting at x 20 give dst left 20 and src left 5.
  const Rect src = dst.Translated(-(origin_.X + x), -(origin_.Y + y));
  CopyRect(target_, dst.Left, dst.Top, picture, src);
}

void PaintContext::DrawBitmapKeyed(const Bitmap32& picture, int x, int y, Color32 key) {
  const Rect dst =
      Rect::FromSize(origin_.X + x, origin_.Y + y, picture.Width(), picture.Height()).Intersected(clip_);
  if (dst.IsEmpty()) return;
  const Rect src = dst.Translated(-(origin_.X + x), -(origin_.Y + y));
  DrawKeyed(target_, dst.Left, dst.Top, picture, src, key);
}

void PaintContext::FillRect(const Rect& local, Color32 color) {
  target_.FillRect(local.Translated(origin_.X, origin_.Y).Intersected(clip_), color);
}

void PaintContext::FrameRect(const Rect& local, int penWidth, Color32 color) {
  if (penWidth <= 0 || local.IsEmpty()) return;
  // The pen is narrowed to the shorter side so opposite edges meet rather than cross: a pen of 5
  // on a 20 by 3 rectangle fills all of it.
  const int w = std::min(penWidth, std::min(local.Width(), local.Height()));
  FillRect({local.Left, local.Top, local.Right, local.Top + w}, color);
  FillRect({local.Left, local.Bottom - w, local.Right, local.Bottom}, color);
  FillRect({local.Left, local.Top, local.Left + w, local.Bottom}, color);
  FillRect({local.Right - w, local.Top, local.Right, local.Bottom}, color);
}

namespace {
// Counts every PlaceFromParent call, for PlacementSteps to report.
std::uint64_t placementSteps = 0;
}  // namespace

Control::~Control() {
  // Children are cut loose and unplaced, not destroyed; each becomes a root of its own.
  if (parent_) parent_->DetachChild(this);
  for (Control* child : children_) {
    child->parent_ = nullptr;
    child->Unplace();
  }
}

void Control::SetBounds(int left, int top, int width, int height) {
  const Rect next = Rect::FromSize(left, top, std::max(0, width), std::max(0, height));
  if (next == bounds_) return;
  // The old area is repainted before the move and the new one after, so both show the change.
  if (visible_ && parent_) parent_->Invalidate(bounds_);
  bounds_ = next;
  Unplace();
  if (visible_ && parent_) parent_->Invalidate(bounds_);
}

void Control::SetParent(Control* parent) {
  if (parent == parent_) return;
  // Only a control with children can have the new parent below it.
  VL_ASSERT(parent != this, "A control cannot become its own descendant");
  // A control without children has no descendants, so the ancestor walk is needed only when it has
  // some.
  if (!children_.empty())
    for (Control* p = parent; p; p = p->parent_)
      VL_ASSERT(p != this, "A control cannot become its own descendant");
  if (parent_) {
    if (visible_) parent_->Invalidate(bounds_);
    parent_->DetachChild(this);
  }
  parent_ = parent;
  Unplace();
  if (parent_) {
    // Appended last, so a newly attached child is on top of its siblings.
    parent_->children_.push_back(this);
    if (visible_) parent_->Invalidate(bounds_);
  }
}

void Control::DetachChild(Control* child) {
  children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
  child->parent_ = nullptr;
}

void Control::BringToFront() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  auto it = std::find(siblings.begin(), siblings.end(), this);
  // Moves this to the end and keeps the others' order: [a, b, c] with a becomes [b, c, a].
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
  Invalidate();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  Unplace();
  // The parent's Invalidate does nothing while the parent itself is not shown.
  if (parent_) parent_->Invalidate(bounds_);
}

bool Control::Showing() const {
  const Placement& p = Placed();
  // A root's Shown is always true, so the root's own visibility is checked here.
  return p.Shown && p.Root->visible_;
}

std::uint64_t Control::PlacementSteps() {
  return placementSteps;
}

void Control::PlaceFromParent() const {
  ++placementSteps;
  Placement& p = placement_;
  const Point own{bounds_.Left, bounds_.Top};
  // Requires the parent to be placed already; Placed guarantees it.
  if (!parent_) {
    p.Root = this;
    p.RootOffset = {};
    p.RootVisible = ClientRect();
    p.Shown = true;
  } else {
    const Placement& q = parent_->placement_;
    p.Root = q.Root;
    p.RootOffset = {q.RootOffset.X + own.X, q.RootOffset.Y + own.Y};
    p.RootVisible =
        Rect::FromSize(p.RootOffset.X, p.RootOffset.Y, Width(), Height()).Intersected(q.RootVisible);
    p.Shown = visible_ && q.Shown;
  }
  // The frame offset and clip only keep accumulating below a parent marked framePart_; otherwise
  // they restart from this control's own bounds.
  if (parent_ && parent_->framePart_) {
    const Placement& q = parent_->placement_;
    p.FrameOffset = {q.FrameOffset.X + own.X, q.FrameOffset.Y + own.Y};
    p.FrameClip =
        Rect::FromSize(p.FrameOffset.X, p.FrameOffset.Y, Width(), Height()).Intersected(q.FrameClip);
  } else {
    p.FrameOffset = own;
    p.FrameClip = bounds_;
  }
  placed_ = true;
}

const Control::Placement& Control::Placed() const {
  if (placed_) return placement_;
  if (!parent_ || parent_->placed_) {
    PlaceFromParent();
    return placement_;
  }
  // Each ancestor that lost its place gets it back on the way down, so later questions find it.
  std::vector<const Control*> path;
  // Unplacing a control unplaces its whole subtree, so the walk up stops at the first placed
  // ancestor and everything above it is placed.
  for (const Control* c = this; c && !c->placed_; c = c->parent_) path.push_back(c);
  for (auto it = path.rbegin(); it != path.rend(); ++it) (*it)->PlaceFromParent();
  return placement_;
}

void Control::Unplace() {
  if (!placed_) return;
  placed_ = false;
  if (children_.empty()) return;
  // The descendants of an unplaced control are unplaced already, so each walk stops where the last one did.
  std::vector<Control*> pending(children_.begin(), children_.end());
  while (!pending.empty()) {
    Control* c = pending.back();
    pending.pop_back();
    // A child may have been pushed twice or unplaced meanwhile; it is handled once.
    if (!c->placed_) continue;
    c->placed_ = false;
    for (Control* child : c->children_)
      if (child->placed_) pending.push_back(child);
  }
}

Point Control::RootOffset() const {
  return Placed().RootOffset;
}

Rect Control::VisibleRootRect() const {
  return Placed().RootVisible;
}

Point Control::FrameOffset() const {
  return Placed().FrameOffset;
}

Rect Control::FrameClip() const {
  return Placed().FrameClip;
}

void Control::Invalidate(const Rect& area) {
  const Placement& p = Placed();
  if (!p.Shown) return;
  // The area is cut to the control, moved to root coordinates and cut to what the root shows: at
  // root offset (100,50), (-10,0,20,10) becomes (100,50,120,60).
  const Rect r =
      area.Intersected(ClientRect()).Translated(p.RootOffset.X, p.RootOffset.Y).Intersected(p.RootVisible);
  Control* root = const_cast<Control*>(p.Root);
  if (!r.IsEmpty() && root->OnInvalidate) root->OnInvalidate(r);
}

Control* Control::ControlAt(Point p) {
  // p is in this control's client coordinates; this control itself is tested for visibility only.
  if (!visible_ || !ClientRect().Contains(p)) return nullptr;
  // Down the tree, one level at a time: the first child from the top that takes the point has the answer.
  Control* at = this;
  for (;;) {
    Control* next = nullptr;
    for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it) {
      Control* child = *it;
      // A hidden or disabled child is skipped with its whole subtree, so the point falls through
      // to the controls below it.
      if (!child->visible_ || !child->enabled_) continue;
      const Point local{p.X - child->Left(), p.Y - child->Top()};
      if (child->ClientRect().Contains(local)) {
        next = child;
        p = local;
        break;
      }
    }
    if (!next) return at;
    at = next;
  }
}

void Control::PaintTree(Bitmap32& target, Point origin, const Rect& clip) {
  // Depth first with a list of the controls still to paint, each with its origin and the clip its
  // ancestors leave it, so a deep tree needs no deep stack.
  struct Pending {
    Control* control;
    Point origin;
    Rect clip;
  };
  // Each item's clip is the visible part of its parent, so a child never paints outside any
  // ancestor.
  std::vector<Pending> pending{{this, origin, clip}};
  while (!pending.empty()) {
    const Pending item = pending.back();
    pending.pop_back();
    Control* c = item.control;
    if (!c->visible_) continue;
    const Rect own =
        Rect::FromSize(item.origin.X, item.origin.Y, c->Width(), c->Height()).Intersected(item.clip);
    if (own.IsEmpty()) continue;
    PaintContext context(target, item.origin, own);
    // The context also cuts to the target bitmap, which can empty a clip the check above left.
    if (context.Clip().IsEmpty()) continue;
    c->Paint(context);
    // Taken after the paint and kept here: painting must not be disturbed by a callback that reorders
    // the children. The last child goes on the list first, so the first is painted first.
    const std::vector<Control*>& children = c->children_;
    for (auto it = children.rbegin(); it != children.rend(); ++it)
      pending.push_back({*it, {item.origin.X + (*it)->Left(), item.origin.Y + (*it)->Top()}, own});
  }
}

}  // namespace vl
