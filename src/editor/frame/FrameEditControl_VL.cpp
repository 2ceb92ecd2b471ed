/*
 * Adds grab handles and designer input routing to the node view widget. A press on one of the
 * selected control's handles sets handlePressed_, so the moves and the release that follow go to
 * the designer rather than to the objects; other mouse events pass to the base widget. Handles are
 * drawn and hit-tested in the selected control's parent's coordinates, shifted by that parent's
 * root offset. During a transition, Idle pumps input through a gate whose callback aborts the
 * active runner, then sleeps out the rest of the frame.
 */
#include "editor/frame/FrameEditControl_VL.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <thread>

#include "editor/frame/TransitionInputGate_VL.h"
#include "editor/frame/kestroControlsDesigner.h"
#include "model/VLObject_VL.h"
#include "platform/effects/FramePacing.h"

namespace vl {
namespace {

// Designer cursors without a Qt counterpart, and Default, fall back to the arrow.
Qt::CursorShape ShapeOf(design::Cursor cursor) {
  switch (cursor) {
    case design::Cursor::Drag:
      return Qt::ClosedHandCursor;
    case design::Cursor::Cross:
      return Qt::CrossCursor;
    case design::Cursor::SizeNWSE:
      return Qt::SizeFDiagCursor;
    case design::Cursor::SizeNESW:
      return Qt::SizeBDiagCursor;
    case design::Cursor::SizeNS:
      return Qt::SizeVerCursor;
    case design::Cursor::SizeWE:
      return Qt::SizeHorCursor;
    case design::Cursor::Default:
      break;
  }
  return Qt::ArrowCursor;
}

}  // namespace

FrameEditWidget::FrameEditWidget(TNodeViewControl& view, TksControlsDesigner& designer, QWidget* parent)
    : NodeViewWidget(view, parent), designer_(designer) {
  // Repaints whenever the designer's handles change; the destructor clears this hook so the
  // designer does not call into a destroyed widget.
  designer_.OnHandlesChanged = [this] { update(); };
  // The gate's callback aborts the running transition, if there is one.
  gate_ = std::make_unique<TransitionInputGate>(this, [this] {
    if (View().ActiveRunner) View().ActiveRunner->Abort();
  });
}

FrameEditWidget::~FrameEditWidget() {
  designer_.OnHandlesChanged = nullptr;
}

QRect FrameEditWidget::HandleRect(int handle) const {
  const Control* selected = designer_.Selected();
  // Empty for hidden handles, no selection, or an index outside 0 to kHandleCount-1.
  if (!designer_.HandlesShown() || !selected || handle < 0 || handle >= design::kHandleCount) return {};
  // Handle bounds are in the parent's coordinates; adding the parent's root offset, for example
  // (40,30) to a handle at (10,5), gives (50,35) in the widget.
  const Point o = selected->Parent() ? selected->Parent()->RootOffset() : Point{};
  const Rect r = designer_.HandleBounds(static_cast<design::Handle>(handle)).Translated(o.X, o.Y);
  return QRect(r.Left, r.Top, r.Width(), r.Height());
}

Point FrameEditWidget::ToHandleSpace(const QPointF& p) const {
  const Control* selected = designer_.Selected();
  const Point o = selected && selected->Parent() ? selected->Parent()->RootOffset() : Point{};
  // The inverse of HandleRect's shift; fractional positions are truncated toward zero.
  return {static_cast<int>(p.x()) - o.X, static_cast<int>(p.y()) - o.Y};
}

void FrameEditWidget::paintEvent(QPaintEvent* event) {
  NodeViewWidget::paintEvent(event);
  // No handles are drawn over a running transition.
  if (!designer_.HandlesShown() || View().ActiveRunner) return;
  QPainter painter(this);
  for (int i = 0; i < design::kHandleCount; ++i) {
    const QRect r = HandleRect(i);
    if (!r.intersects(event->rect())) continue;
    painter.fillRect(r, Qt::white);
    painter.setPen(Qt::black);
    // The square is shrunk by one pixel because drawRect with a one-pixel pen paints one pixel
    // beyond the right and bottom edges.
    painter.drawRect(r.adjusted(0, 0, -1, -1));
  }
}

void FrameEditWidget::FollowCursor(const QPointF& p) {
  design::Cursor shape = designer_.Cursor();
  // While the designer shows no cursor of its own, the handle under the pointer picks the shape.
  if (shape == design::Cursor::Default) shape = design::HandleCursor(designer_.HandleAt(ToHandleSpace(p)));
  setCursor(ShapeOf(shape));
}

void FrameEditWidget::mousePressEvent(QMouseEvent* event) {
  // Handles take presses only outside a transition and not while creating an object, so a create
  // drag that starts on a handle still reaches the base widget.
  if (!View().ActiveRunner && designer_.State() != TksControlsDesigner::TState::Creating) {
    const Point p = ToHandleSpace(event->position());
    const design::Handle h = designer_.HandleAt(p);
    if (h != design::Handle::None) {
      handlePressed_ = true;
      designer_.HandleMouseDown(h, p);
      FollowCursor(event->position());
      return;
    }
  }
  NodeViewWidget::mousePressEvent(event);
  FollowCursor(event->position());
}

void FrameEditWidget::mouseMoveEvent(QMouseEvent* event) {
  // During a handle drag every move goes to the designer, and the cursor stays as the press set
  // it.
  if (handlePressed_) {
    designer_.HandleMouseMove(ToHandleSpace(event->position()));
    return;
  }
  NodeViewWidget::mouseMoveEvent(event);
  FollowCursor(event->position());
}

void FrameEditWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (handlePressed_) {
    handlePressed_ = false;
    designer_.HandleMouseUp(ToHandleSpace(event->position()));
  } else {
    NodeViewWidget::mouseReleaseEvent(event);
  }
  FollowCursor(event->position());
}

void FrameEditWidget::mouseDoubleClickEvent(QMouseEvent* event) {
  // The first press of the pair selected the object; the second opens it.
  auto* object = dynamic_cast<TVLObject*>(designer_.Selected());
  if (!object || View().ActiveRunner) return;
  const Point p{static_cast<int>(event->position().x()), static_cast<int>(event->position().y())};
  // A double click landing on a control other than the selected one does nothing.
  if (View().ControlAt(p) != object) return;
  if (OnObjectDoubleClick) OnObjectDoubleClick(*object);
}

void FrameEditWidget::Idle(std::chrono::microseconds wait) {
  // The events between two frames go through the gate: a command of the editor or of an object
  // dialog run now would change or free the objects the transition is drawing.
  const auto start = std::chrono::steady_clock::now();
  gate_->Pump();
  // With a hook set, the hook alone decides the wait; the time spent pumping is not subtracted.
  if (WaitBetweenFrames) {
    WaitBetweenFrames(wait);
    return;
  }
  const auto spent =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  // A 16000 µs wait with 3000 µs spent pumping sleeps 13000 µs, capped at kMaxIdleSleep; an
  // overrun does not sleep at all.
  const std::chrono::microseconds left = wait - spent;
  if (left.count() > 0) std::this_thread::sleep_for(std::min(left, kMaxIdleSleep));
}

}  // namespace vl
