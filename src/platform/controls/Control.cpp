#include "platform/controls/Control.h"

#include <algorithm>

#include "pool/Assert.h"

namespace vl {

PaintContext::PaintContext(Bitmap32& target, Point origin, const Rect& clip)
    : target_(target), origin_(origin), clip_(clip.Intersected(target.BoundsRect())) {}

void PaintContext::DrawBitmap(const Bitmap32& picture, int x, int y) {
  const Rect dst =
      Rect::FromSize(origin_.X + x, origin_.Y + y, picture.Width(), picture.Height()).Intersected(clip_);
  if (dst.IsEmpty()) return;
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
  const int w = std::min(penWidth, std::min(local.Width(), local.Height()));
  FillRect({local.Left, local.Top, local.Right, local.Top + w}, color);
  FillRect({local.Left, local.Bottom - w, local.Right, local.Bottom}, color);
  FillRect({local.Left, local.Top, local.Left + w, local.Bottom}, color);
  FillRect({local.Right - w, local.Top, local.Right, local.Bottom}, color);
}

Control::~Control() {
  if (parent_) parent_->DetachChild(this);
  for (Control* child : children_) child->parent_ = nullptr;
}

void Control::SetBounds(int left, int top, int width, int height) {
  const Rect next = Rect::FromSize(left, top, std::max(0, width), std::max(0, height));
  if (next == bounds_) return;
  if (visible_ && parent_) parent_->Invalidate(bounds_);
  bounds_ = next;
  if (visible_ && parent_) parent_->Invalidate(bounds_);
}

void Control::SetParent(Control* parent) {
  if (parent == parent_) return;
  for (Control* p = parent; p; p = p->parent_)
    VL_ASSERT(p != this, "A control cannot become its own descendant");
  if (parent_) {
    if (visible_) parent_->Invalidate(bounds_);
    parent_->DetachChild(this);
  }
  parent_ = parent;
  if (parent_) {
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
  if (it != siblings.end()) std::rotate(it, it + 1, siblings.end());
  Invalidate();
}

void Control::SetVisible(bool visible) {
  if (visible == visible_) return;
  visible_ = visible;
  if (parent_) parent_->Invalidate(bounds_);
}

bool Control::Showing() const {
  for (const Control* c = this; c; c = c->parent_)
    if (!c->visible_) return false;
  return true;
}

Point Control::RootOffset() const {
  Point p;
  for (const Control* c = this; c->parent_; c = c->parent_) {
    p.X += c->bounds_.Left;
    p.Y += c->bounds_.Top;
  }
  return p;
}

Rect Control::VisibleRootRect() const {
  const Point o = RootOffset();
  Rect r = Rect::FromSize(o.X, o.Y, Width(), Height());
  for (const Control* c = parent_; c; c = c->parent_) {
    const Point co = c->RootOffset();
    r = r.Intersected(Rect::FromSize(co.X, co.Y, c->Width(), c->Height()));
  }
  return r;
}

void Control::Invalidate(const Rect& area) {
  Rect r = area.Intersected(ClientRect());
  Control* c = this;
  while (c->parent_) {
    if (!c->visible_ || r.IsEmpty()) return;
    r = r.Translated(c->bounds_.Left, c->bounds_.Top).Intersected(c->parent_->ClientRect());
    c = c->parent_;
  }
  if (!r.IsEmpty() && c->OnInvalidate) c->OnInvalidate(r);
}

Control* Control::ControlAt(Point p) {
  if (!visible_ || !ClientRect().Contains(p)) return nullptr;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Control* child = *it;
    if (!child->visible_ || !child->enabled_) continue;
    if (Control* hit = child->ControlAt({p.X - child->Left(), p.Y - child->Top()})) return hit;
  }
  return this;
}

void Control::PaintTree(Bitmap32& target, Point origin, const Rect& clip) {
  if (!visible_) return;
  const Rect own = Rect::FromSize(origin.X, origin.Y, Width(), Height()).Intersected(clip);
  if (own.IsEmpty()) return;
  PaintContext context(target, origin, own);
  if (context.Clip().IsEmpty()) return;
  Paint(context);
  // A copy: painting must not be disturbed by a callback that reorders the children.
  const std::vector<Control*> children = children_;
  for (Control* child : children)
    child->PaintTree(target, {origin.X + child->Left(), origin.Y + child->Top()}, own);
}

}  // namespace vl
