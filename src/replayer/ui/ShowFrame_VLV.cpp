#include "replayer/ui/ShowFrame_VLV.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <chrono>

#include "model/FramePlacement.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "platform/effects/FramePacing.h"
#include "platform/effects/TransitionMemory.h"
#include "platform/kestroGfxUtils.h"
#include "pool/Assert.h"
#include "pool/Exceptions.h"

// The box as the model sees it: its picture, and a layer over it that presents a transition over
// the whole screen.
class TFrameDisplayer::Surround : public TViewSurround, private vl::TransitionHost {
 public:
  explicit Surround(TTranspScrollBox& box) : box_(box), overlay_(new Overlay(&box)) { overlay_->hide(); }

  bool SurroundVisible() const override { return box_.isVisible(); }

  vl::Bitmap32 SurroundPicture() override {
    const bool shown = overlay_->isVisible();
    overlay_->hide();
    // The box draws itself straight into the picture (an opaque view of its buffer, black where
    // nothing is drawn): no pixmap of its own to allocate and no format conversion afterwards, which
    // together cost more than the drawing.
    vl::Bitmap32 picture(std::max(box_.width(), 0), std::max(box_.height(), 0), 0xFF000000u);
    if (!picture.Empty()) {
      QImage target(reinterpret_cast<uchar*>(picture.Bits()), picture.Width(), picture.Height(),
                    picture.Width() * 4, QImage::Format_RGB32);
      box_.render(&target, QPoint(), QRegion(box_.rect()),
                  QWidget::DrawWindowBackground | QWidget::DrawChildren | QWidget::IgnoreMask);
    }
    overlay_->setVisible(shown);
    // Opaque: what the screen shows.
    vl::Color32* bits = picture.Bits();
    for (std::int64_t i = 0, n = std::int64_t{picture.Width()} * picture.Height(); i < n; ++i)
      bits[i] |= 0xFF000000u;
    return picture;
  }

  vl::TransitionHost& BeginPresenting() override {
    overlay_->setGeometry(box_.rect());
    overlay_->raise();
    return *this;
  }

  void EndPresenting() override {
    overlay_->canvas = nullptr;
    overlay_->hide();
  }

  QWidget& OverlayWidget() { return *overlay_; }

 private:
  class Overlay : public QWidget {
   public:
    explicit Overlay(QWidget* parent) : QWidget(parent) {
      setObjectName("TransitionOverlay");
      setAttribute(Qt::WA_OpaquePaintEvent);
      setFocusPolicy(Qt::NoFocus);
    }
    const vl::Bitmap32* canvas = nullptr;

   protected:
    void paintEvent(QPaintEvent* event) override {
      if (!canvas || canvas->Empty()) return;
      // The canvas is opaque (both pictures are): shown in place, without a copy, the part asked for.
      const QImage view(reinterpret_cast<const uchar*>(canvas->Bits()), canvas->Width(), canvas->Height(),
                        canvas->Width() * 4, QImage::Format_RGB32);
      QPainter painter(this);
      painter.drawImage(event->rect().topLeft(), view, event->rect());
    }
  };

  void Present(const vl::Bitmap32& canvas, const vl::Rect& changed) override {
    overlay_->canvas = &canvas;
    if (!overlay_->isVisible()) {
      overlay_->show();
      overlay_->repaint();
    } else if (!changed.IsEmpty()) {
      overlay_->repaint(changed.Left, changed.Top, changed.Width(), changed.Height());
    }
  }

  void Idle(std::chrono::microseconds wait) override { vl::IdleBetweenFrames(wait); }

  TTranspScrollBox& box_;
  Overlay* overlay_;  // child of the box
};

// Mouse and key wiring of the box and the widgets inside it.
class TFrameDisplayer::InputFilter : public QObject {
 public:
  explicit InputFilter(TFrameDisplayer& owner) : owner_(owner) {}
  QObject* pressed = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    TNodeViewControl& view = *owner_.View;
    const bool isView = widget == owner_.viewWidget_;
    switch (event->type()) {
      case QEvent::KeyPress:
        // Esc cuts a running transition short wherever the focus is.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && view.ActiveRunner)
          view.ActiveRunner->Abort();
        return false;
      case QEvent::MouseMove: {
        if (widget == &owner_.form_) return false;  // the window handles its own moves
        auto* e = static_cast<QMouseEvent*>(event);
        owner_.MouseMoved(widget, e->position().toPoint(), e->globalPosition().toPoint());
        return false;
      }
      case QEvent::MouseButtonPress: {
        if (widget == &owner_.form_) return false;
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        pressed = watched;
        if (isView) return false;  // the view aborts a running transition or presses an object
        if (view.ActiveRunner) view.ActiveRunner->Abort();
        return true;
      }
      case QEvent::MouseButtonRelease: {
        if (widget == &owner_.form_) return false;
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        const bool click = pressed == watched && widget->rect().contains(e->position().toPoint());
        pressed = nullptr;
        if (!click) return !isView;
        if (isView) {
          // A linked object takes its own click.
          const vl::Point p{e->position().toPoint().x(), e->position().toPoint().y()};
          vl::Control* target = view.ControlAt(p);
          if (target && target->OnClick) return false;
        }
        owner_.Clicked();
        return !isView;
      }
      default:
        return false;
    }
  }

 private:
  TFrameDisplayer& owner_;
};

namespace {

// Every widget inside root (root included) that belongs to the slide, not the scroll bars.
void CollectWidgets(QWidget* root, std::vector<QWidget*>& out) {
  // The scroll bars and the strips that hold them are the box's frame, not the slide.
  if (qobject_cast<QScrollBar*>(root) || root->objectName().endsWith("container")) return;
  out.push_back(root);
  for (QObject* child : root->children())
    if (auto* w = qobject_cast<QWidget*>(child); w && w->isWidgetType() && !w->isWindow())
      CollectWidgets(w, out);
}

}  // namespace

TFrameDisplayer::TFrameDisplayer(QWidget& form, TShowController& controller, TShowView& view, QMenu* popup,
                                 vl::Point screen)
    : form_(form), controller_(controller), view_(view), popup_(popup), screen_(screen) {
  vl::KeepTransitionMemory(screen);
  ScrollBox = std::make_unique<TTranspScrollBox>(&form);
  ScrollBox->hide();
  ScrollBox->SetTransparent(false);
  ScrollBox->setGeometry(0, 0, screen.X, screen.Y);
  ScrollBox->SetTransparent(!IsPaletteDisplay());
  ScrollBox->setFocusPolicy(Qt::NoFocus);
  View = std::make_unique<TNodeViewControl>();
  View->RenderOnShow = false;
  viewWidget_ = new vl::NodeViewWidget(*View, ScrollBox->Page());
  viewWidget_->setObjectName("View");
  viewWidget_->setFocusPolicy(Qt::NoFocus);
  View->Show();
  viewWidget_->show();
  View->VisiblePart = [this] { return VisibleViewPart(); };
  surround_ = std::make_unique<Surround>(*ScrollBox);
  View->Surround = surround_.get();
  filter_ = std::make_unique<InputFilter>(*this);
  form_.installEventFilter(filter_.get());
}

TFrameDisplayer::~TFrameDisplayer() {
  if (PreviousBackground) PreviousBackground->SetParent(nullptr);
  form_.removeEventFilter(filter_.get());
  View->Surround = nullptr;
  View->VisiblePart = nullptr;
  // The widgets go first: the view's widget refers to the view.
  ScrollBox.reset();
  surround_.reset();
  View.reset();
}

vl::Rect TFrameDisplayer::PlaceView(vl::Point screen, int width, int height, int scrollBarThickness) {
  int aw = screen.X;
  int ah = screen.Y;
  for (int pass = 0; pass < 2; ++pass) {
    if (aw < width) ah = screen.Y - scrollBarThickness;
    if (ah < height) aw = screen.X - scrollBarThickness;
  }
  return vl::PlaceFrame(screen, {width, height}, {aw, ah});
}

vl::Rect TFrameDisplayer::VisibleViewPart() const {
  QWidget* port = ScrollBox->viewport();
  const QPoint at = viewWidget_->mapFrom(port, QPoint(0, 0));
  const QRect seen = QRect(at, port->size()).intersected(viewWidget_->rect());
  if (seen.isEmpty()) return {};
  return {seen.left(), seen.top(), seen.right() + 1, seen.bottom() + 1};
}

QCursor TFrameDisplayer::ForwardCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPainterPath arrow;
  arrow.moveTo(2, 10);
  arrow.lineTo(16, 10);
  arrow.lineTo(16, 3);
  arrow.lineTo(29, 15);
  arrow.lineTo(16, 27);
  arrow.lineTo(16, 20);
  arrow.lineTo(2, 20);
  arrow.closeSubpath();
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawPath(arrow);
  painter.end();
  return QCursor(pixmap, 29, 15);
}

void TFrameDisplayer::Place(TFrameNodeData& node) {
  const int width = std::clamp(node.GetFrameWidth(), 1, vl::kMaxObjectSize);
  const int height = std::clamp(node.GetFrameHeight(), 1, vl::kMaxObjectSize);
  const int thickness = ScrollBox->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ScrollBox.get());
  const vl::Rect r = PlaceView(screen_, width, height, thickness);
  View->SetBounds(0, 0, r.Width(), r.Height());
  ScrollBox->PlaceChild(viewWidget_, QRect(r.Left, r.Top, r.Width(), r.Height()));
}

void TFrameDisplayer::Show(TFrameNodeData& node) {
  VL_ASSERT(node.GetObjectCount() > 0, "The frame has no objects");
  // 1. The box shows; no pointer while the frame changes.
  ScrollBox->show();
  view_.SetScreenCursor(TShowCursor::NoCursor);
  // The frame shown before, kept under the new one for its transitions: what the screen showed of it,
  // which lies at the new frame's top left corner once the scroll bars go back to their start.
  vl::Bitmap32 before;
  if (ShownOnce) before = View->PictureOf(View->ShownPart());

  // 2. The node's objects, hidden, go into the view; its preparation rendered them.
  auto* background = dynamic_cast<TVLImageObject*>(node.GetObject(0));
  View->Node = &node;
  node.Objects().HideAll();
  node.AttachToControl(View.get());
  CurrentNodeView = View.get();
  View->MarkRendered();

  // 3.
  if (!ShownOnce) Place(node);

  // 4. The background's transition: its own on the first frame and on one of the same size, else one
  // over the whole screen.
  const bool defaultWipe = !controller_.TransitionsChecked;
  if (background) {
    if (!ShownOnce || (background->Width() == View->Width() && background->Height() == View->Height())) {
      background->PrepareTransition(View.get(), defaultWipe);
      View->Backdrop = std::move(before);
    } else {
      background->PrepareTransitionOverParent(*View, defaultWipe);
    }
  }

  // 5.
  if (PreviousBackground && PreviousBackground != background) PreviousBackground->SetParent(nullptr);

  // 6.
  ShownOnce = true;
  ScrollBox->horizontalScrollBar()->setValue(0);
  ScrollBox->verticalScrollBar()->setValue(0);
  Place(node);

  // 7. and 8.
  WireInput();
  RecordMousePosition();

  // 9. The objects appear, each with its transition.
  try {
    vl::TransitionGuard running;
    View->Show();
    viewWidget_->show();
    if (!controller_.TransitionsChecked) controller_.SkipTransitions = true;
    View->ShowObjects(false, controller_.SkipTransitions);
  } catch (...) {
    View->Backdrop = vl::Bitmap32();
    ScrollBox->SetTransparent(false);
    throw;
  }

  // 10.
  ScrollBox->SetTransparent(false);
  View->Backdrop = vl::Bitmap32();
  SetForwardCursors();
  ScrollBox->SetPopupMenu(popup_);

  // 11. Widgets made meanwhile are wired too.
  WireInput();
  // 12.
  controller_.UpdateControls();
  // 13.
  PreviousBackground = background;
}

void TFrameDisplayer::Hide() {
  ScrollBox->SetPopupMenu(nullptr);
  if (IsPaletteDisplay()) {
    View->Hide();
    viewWidget_->hide();
  }
}

void TFrameDisplayer::ScrollBy(int dy) {
  QScrollBar* bar = ScrollBox->verticalScrollBar();
  bar->setValue(bar->value() + dy);
}

int TFrameDisplayer::PageScrollStep() const {
  return ScrollBox->height() - 50;
}

void TFrameDisplayer::WireInput() {
  std::vector<QWidget*> widgets;
  CollectWidgets(ScrollBox.get(), widgets);
  for (QWidget* w : widgets) {
    w->setMouseTracking(true);
    w->removeEventFilter(filter_.get());
    w->installEventFilter(filter_.get());
  }
}

void TFrameDisplayer::SetForwardCursors() {
  const QCursor forward = ForwardCursor();
  std::vector<QWidget*> widgets;
  CollectWidgets(ScrollBox.get(), widgets);
  for (QWidget* w : widgets) w->setCursor(forward);
  forwardCursors_ = true;
  handShown_ = false;
}

void TFrameDisplayer::RecordMousePosition() {
  lastMouse_ = QCursor::pos();
}

void TFrameDisplayer::MouseMoved(QWidget* widget, QPoint local, QPoint global) {
  try {
    if (widget == viewWidget_ && forwardCursors_) {
      // Linked objects show the hand, the rest of the slide the forward arrow.
      auto* object = dynamic_cast<TVLMediaObject*>(View->ControlAt({local.x(), local.y()}));
      const bool hand = object && object->Cursor == TVLMediaObject::TObjectCursor::HandPoint;
      if (hand != handShown_) {
        viewWidget_->setCursor(hand ? QCursor(Qt::PointingHandCursor) : ForwardCursor());
        handShown_ = hand;
      }
    }
    const bool changed = global != lastMouse_;
    lastMouse_ = global;
    controller_.MouseMoved(changed);
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    controller_.HandleFatalError(e.what());
  }
}

void TFrameDisplayer::Clicked() {
  try {
    controller_.ForwardButtonClick();
  } catch (const EAbort&) {
  } catch (const std::exception& e) {
    controller_.HandleFatalError(e.what());
  }
}
