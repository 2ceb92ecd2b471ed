#include "model/widgets/NodeViewWidget.h"

#include <thread>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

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

void NodeViewWidget::paintEvent(QPaintEvent*) {
  const Bitmap32 picture = view_.Picture();
  QPainter painter(this);
  painter.drawImage(0, 0, picture.ToQImage());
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

void NodeViewWidget::Present(const Bitmap32&, const Rect& changed) {
  if (!changed.IsEmpty()) repaint(changed.Left, changed.Top, changed.Width(), changed.Height());
}

void NodeViewWidget::Idle(std::chrono::microseconds wait) {
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  if (wait.count() > 0) std::this_thread::sleep_for(std::min(wait, std::chrono::microseconds(20000)));
}

}  // namespace vl
