#include "editor/viewers/ViewFrameF_VL.h"

#include <QMouseEvent>
#include <QScrollArea>

#include "editor/viewers/ViewControllerF_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/NodeViewControl_VL.h"
#include "model/VLObjectList_Prj.h"
#include "model/VLObject_VL.h"
#include "model/widgets/NodeViewWidget.h"
#include "pool/Assert.h"

namespace {

// A left press and its release make a click; the release that ends a double click does not, so that
// it cannot undo what the double click did.
class ClickTracker {
 public:
  void Pressed(const QMouseEvent& event) { pending_ = event.button() == Qt::LeftButton; }
  void DoubleClicked() { pending_ = false; }
  bool Released(const QMouseEvent& event) {
    const bool click = pending_ && event.button() == Qt::LeftButton;
    pending_ = false;
    return click;
  }

 private:
  bool pending_ = false;
};

// The frame as shown in the previewer: a click closes the preview (when the controller wants it), a
// double click goes full screen; the objects themselves take no part.
class PreviewFrameWidget : public vl::NodeViewWidget {
 public:
  PreviewFrameWidget(TNodeViewControl& view, TViewFrameForm& owner) : NodeViewWidget(view), owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    clicks_.Pressed(*event);
    NodeViewWidget::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    NodeViewWidget::mouseReleaseEvent(event);
    if (clicks_.Released(*event) && owner_.Controller) owner_.Controller->ViewClicked(false);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    clicks_.DoubleClicked();
    if (owner_.Controller) owner_.Controller->ViewDoubleClicked();
    event->accept();
  }

 private:
  TViewFrameForm& owner_;
  ClickTracker clicks_;
};

// The scroll box around it answers the same way where the frame does not cover it.
class PreviewScrollBox : public QScrollArea {
 public:
  explicit PreviewScrollBox(TViewFrameForm& owner) : owner_(owner) {}

 protected:
  void mousePressEvent(QMouseEvent* event) override {
    clicks_.Pressed(*event);
    QScrollArea::mousePressEvent(event);
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (clicks_.Released(*event) && owner_.Controller) owner_.Controller->ViewClicked(false);
  }
  void mouseDoubleClickEvent(QMouseEvent* event) override {
    clicks_.DoubleClicked();
    if (owner_.Controller) owner_.Controller->ViewDoubleClicked();
    event->accept();
  }

 private:
  TViewFrameForm& owner_;
  ClickTracker clicks_;
};

}  // namespace

TViewFrameForm::TViewFrameForm(TVLNodeData* node) : TGenericViewForm(node) {
  frame_ = dynamic_cast<TFrameNodeData*>(node);
  VL_ASSERT(frame_ != nullptr, "Another class type expected");
  view_ = std::make_unique<TNodeViewControl>();
  scrollBox_ = new PreviewScrollBox(*this);
  scrollBox_->setFrameShape(QFrame::NoFrame);
  scrollBox_->setAlignment(Qt::AlignCenter);
  scrollBox_->setStyleSheet("background: black");
  widget_ = new PreviewFrameWidget(*view_, *this);
  scrollBox_->setWidget(widget_);
  scrollBox_->hide();
  Load();
}

TViewFrameForm::~TViewFrameForm() {
  Release();
  delete scrollBox_.data();
  view_.reset();
}

void TViewFrameForm::Release() {
  if (!view_->Node) return;
  view_->HideView();
  view_->SetNode(nullptr);
  TVLObjectList& objects = frame_->Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    if (TVLObject* o = objects.Get(i)) o->SetEnabled(true);
  }
}

void TViewFrameForm::Attach(QWidget* parent) {
  Release();
  // The objects come up one by one as ShowObjects reveals them.
  TVLObjectList& objects = frame_->Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    if (TVLObject* o = objects.Get(i)) {
      o->SetEnabled(false);
      o->Hide();
    }
  }
  view_->SetNode(frame_);
  if (scrollBox_->parentWidget() != parent) scrollBox_->setParent(parent);
  scrollBox_->setGeometry(parent ? parent->rect() : QRect());
  const int width = std::max(1, frame_->GetFrameWidth());
  const int height = std::max(1, frame_->GetFrameHeight());
  widget_->resize(width, height);
  view_->SetBounds(0, 0, width, height);
  view_->Show();
  scrollBox_->show();
  view_->ShowObjects(false, !WithTransitions);
}

void TViewFrameForm::Hide() {
  scrollBox_->hide();
}

void TViewFrameForm::SetBounds(const QRect& rect) {
  scrollBox_->setGeometry(rect);
  scrollBox_->show();
}

QWidget* TViewFrameForm::GetDisplayControl() const {
  return scrollBox_.data();
}
