#include "model/widgets/NodeViewWidget.h"

#include <algorithm>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/effects/FramePacing.h"
#include "platform/effects/TransitionMemory.h"

namespace vl {
namespace {

MouseButton ButtonOf(Qt::MouseButton b) {
  if (b == Qt::RightButton) return MouseButton::Right;
  if (b == Qt::MiddleButton) return MouseButton::Middle;
  return MouseButton::Left;
}

ShiftState ShiftOf(Qt::KeyboardModifiers m) {
  return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier), m.testFlag(Qt::AltModifier)};
}

// p (in the root's coordinates) in the coordinates of c.
Point LocalTo(const Control& c, Point p) {
  const Point o = c.RootOffset();
  return {p.X - o.X, p.Y - o.Y};
}

}  // namespace

NodeViewWidget::NodeViewWidget(TNodeViewControl& view, QWidget* parent) : QWidget(parent), view_(view) {
  KeepTransitionMemory();
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  view_.Presenter = this;
  view_.Clock = &clock_;
  view_.OnInvalidate = [this](const Rect& r) { update(r.Left, r.Top, r.Width(), r.Height()); };
  view_.SetBounds(0, 0, width(), height());
}

NodeViewWidget::~NodeViewWidget() {
  view_.Presenter = nullptr;
  view_.Clock = nullptr;
  view_.OnInvalidate = nullptr;
}

namespace {

// The picture as an image of the same buffer. The view is opaque (it fills its face before the
// objects are drawn over it), so its pixels are shown as they are, with no blending and no copy.
QImage ImageView(const Bitmap32& picture) {
  return QImage(reinterpret_cast<const uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                picture.Width() * 4, QImage::Format_RGB32);
}

}  // namespace

void NodeViewWidget::paintEvent(QPaintEvent* event) {
  // What the screen does not show of a view larger than it needs no painting.
  const Rect shown = view_.ShownPart();
  const QRect part = event->rect().intersected(QRect(shown.Left, shown.Top, shown.Width(), shown.Height()));
  if (part.isEmpty()) return;
  QPainter painter(this);
  // While a transition presents through this widget, its canvas is what the view shows where it lies.
  if (presented_) {
    const Point at = view_.LiveOrigin();
    const QRect canvas(at.X, at.Y, presented_->Width(), presented_->Height());
    if (canvas.contains(part)) {
      painter.drawImage(part.topLeft(), ImageView(*presented_), part.translated(-at.X, -at.Y));
      return;
    }
  }
  // Only the part asked for is painted, in a buffer kept from paint to paint and grown to the largest
  // part yet: a fresh picture costs more to allocate than to paint. The part is what the screen
  // shows at most, so a frame larger than the screen costs no picture of its whole size.
  if (buffer_.Width() < part.width() || buffer_.Height() < part.height())
    buffer_ = Bitmap32(std::max(buffer_.Width(), part.width()), std::max(buffer_.Height(), part.height()));
  view_.PaintPart(buffer_, Rect{part.left(), part.top(), part.right() + 1, part.bottom() + 1});
  painter.drawImage(part.topLeft(), ImageView(buffer_), QRect(0, 0, part.width(), part.height()));
}

void NodeViewWidget::resizeEvent(QResizeEvent*) {
  view_.SetBounds(view_.Left(), view_.Top(), width(), height());
}

void NodeViewWidget::mousePressEvent(QMouseEvent* event) {
  if (view_.ActiveRunner) {
    view_.ActiveRunner->Abort();
    return;
  }
  const Point p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
  pressed_ = view_.ControlAt(p);
  if (pressed_ && pressed_->OnMouseDown) {
    const Point l = LocalTo(*pressed_, p);
    pressed_->OnMouseDown(*pressed_, ButtonOf(event->button()), ShiftOf(event->modifiers()), l.X, l.Y);
  }
}

void NodeViewWidget::mouseReleaseEvent(QMouseEvent* event) {
  const Point p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
  Control* target = pressed_;
  pressed_ = nullptr;
  if (!target) return;
  const Point l = LocalTo(*target, p);
  if (target->OnMouseUp)
    target->OnMouseUp(*target, ButtonOf(event->button()), ShiftOf(event->modifiers()), l.X, l.Y);
  // A click is a press and a release over the same control.
  if (target->OnClick && view_.ControlAt(p) == target) target->OnClick(*target);
}

void NodeViewWidget::mouseMoveEvent(QMouseEvent* event) {
  const Point p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
  Control* target = pressed_ ? pressed_ : view_.ControlAt(p);
  if (target && target->OnMouseMove) {
    const Point l = LocalTo(*target, p);
    target->OnMouseMove(*target, ShiftOf(event->modifiers()), l.X, l.Y);
  }
}

void NodeViewWidget::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && view_.ActiveRunner) {
    view_.ActiveRunner->Abort();
    return;
  }
  QWidget::keyPressEvent(event);
}

void NodeViewWidget::Present(const Bitmap32& canvas, const Rect& changed) {
  if (changed.IsEmpty()) return;
  // The canvas is known to be alive only during this call: the repaint is immediate and is the only
  // paint that draws from it.
  presented_ = &canvas;
  const Point at = view_.LiveOrigin();
  try {
    repaint(changed.Left + at.X, changed.Top + at.Y, changed.Width(), changed.Height());
  } catch (...) {
    presented_ = nullptr;
    throw;
  }
  presented_ = nullptr;
}

void NodeViewWidget::Idle(std::chrono::microseconds wait) {
  IdleBetweenFrames(wait);
}

}  // namespace vl
