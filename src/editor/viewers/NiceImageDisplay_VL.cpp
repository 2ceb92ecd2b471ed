#include "editor/viewers/NiceImageDisplay_VL.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <cmath>

#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/widgets/kestroBusyCursor.h"
#include "pool/Assert.h"

namespace {

// Holds updates off while the display is laid out and rendered, so nothing half done shows. Updates
// that are off already (a tab page switches them off while it shows its widgets) are left to whoever
// switched them off: switching them off again here would keep them off for good.
class UpdatesHeld {
 public:
  explicit UpdatesHeld(QWidget* widget) : widget_(widget), holds_(widget->updatesEnabled()) {
    if (holds_) widget_->setUpdatesEnabled(false);
  }
  ~UpdatesHeld() {
    if (holds_) widget_->setUpdatesEnabled(true);
  }
  UpdatesHeld(const UpdatesHeld&) = delete;
  UpdatesHeld& operator=(const UpdatesHeld&) = delete;

 private:
  QWidget* widget_;
  bool holds_;
};

}  // namespace

class TNiceImageDisplay::PaintBoxWidget : public QWidget {
 public:
  PaintBoxWidget(TNiceImageDisplay* display, QWidget* parent) : QWidget(parent), display_(display) {
    setObjectName("PaintBox");
    setAttribute(Qt::WA_OpaquePaintEvent, false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override { display_->PaintPicture(event); }
  void mousePressEvent(QMouseEvent* event) override { display_->MousePress(event); }
  void mouseMoveEvent(QMouseEvent* event) override { display_->MouseMove(event); }
  void mouseReleaseEvent(QMouseEvent* event) override { display_->MouseRelease(event); }
  void mouseDoubleClickEvent(QMouseEvent*) override { display_->DoubleClick(); }

 private:
  TNiceImageDisplay* display_;
};

TNiceImageDisplay::TNiceImageDisplay(QWidget* parent)
    : QWidget(parent), scrollBox_(new QScrollArea(this)), paintBox_(new PaintBoxWidget(this, nullptr)) {
  scrollBox_->setObjectName("ScrollBox");
  scrollBox_->setFrameShape(QFrame::NoFrame);
  scrollBox_->setWidgetResizable(false);
  scrollBox_->setWidget(paintBox_);
  scrollBox_->setGeometry(rect());
  // The bars are switched by the layout, which knows whether each axis scrolls.
  scrollBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrollBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  for (QScrollBar* bar : {scrollBox_->horizontalScrollBar(), scrollBox_->verticalScrollBar()}) {
    const Qt::Orientation orientation = bar->orientation();
    QObject::connect(bar, &QScrollBar::valueChanged, this, [this, bar, orientation] {
      if (!bar->isSliderDown()) ScrollEnded(orientation);
    });
    QObject::connect(bar, &QScrollBar::sliderReleased, this,
                     [this, orientation] { ScrollEnded(orientation); });
  }
}

TNiceImageDisplay::~TNiceImageDisplay() = default;

void TNiceImageDisplay::SetPicture(const vl::Bitmap32& bitmap, bool centreIt) {
  VL_ASSERT(!tile_, "The display's picture cannot change while tiling");
  layout_ = {};
  rendered_ = QImage();
  untiled_ = vl::Bitmap32();
  if (bitmap.Empty()) {
    picture_ = *TGfxMachine::TextPicture(kEmptyPictureText);
  } else {
    picture_ = bitmap;
  }
  hasPicture_ = true;
  centreX_ = centreIt ? picture_.Width() / 2.0 : 0;
  centreY_ = centreIt ? picture_.Height() / 2.0 : 0;
  if (isVisible()) paintBox_->update();
}

void TNiceImageDisplay::SetPictureFromImage(const QImage& image, bool centreIt) {
  SetPicture(vl::Bitmap32::FromQImage(image), centreIt);
}

const vl::Bitmap32& TNiceImageDisplay::Picture() const {
  return tile_ ? untiled_ : picture_;
}

void TNiceImageDisplay::Activate() {
  show();
  active_ = true;
  BusyScope busy;
  Redraw(true);
}

void TNiceImageDisplay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  scrollBox_->setGeometry(rect());
  if (tile_ && active_) BuildTiled();
  // A hidden display hears of its new size as it is shown, before it counts as visible: it lays the
  // picture out when it shows.
  if (isVisible() && active_)
    Redraw(true);
  else
    layoutPending_ = true;
}

void TNiceImageDisplay::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (layoutPending_ && active_) Redraw(true);
}

void TNiceImageDisplay::ApplySetting(bool& field, bool value) {
  if (field == value) return;
  field = value;
  if (isVisible() && active_) Redraw(true);
}

void TNiceImageDisplay::ApplyFitMode(bool& field, bool value) {
  // The picture stays at the size it was fitted to: the zoom shown becomes the zoom asked for, so
  // that a zoom step after the fit starts from what the person sees.
  if (field && !value) askedZoom_ = zoom_;
  ApplySetting(field, value);
}

void TNiceImageDisplay::SetShrinkToFit(bool value) {
  ApplyFitMode(shrinkToFit_, value);
}
void TNiceImageDisplay::SetEnlargeToFit(bool value) {
  ApplyFitMode(enlargeToFit_, value);
}
void TNiceImageDisplay::SetProportional(bool value) {
  ApplySetting(proportional_, value);
}
void TNiceImageDisplay::SetQuality(bool highQuality) {
  ApplySetting(highQuality_, highQuality);
}

void TNiceImageDisplay::SetCenter(bool value) {
  if (center_ == value) return;
  center_ = value;
  if (tile_) BuildTiled();
  if (isVisible() && active_) Redraw(true);
}

void TNiceImageDisplay::SetTile(bool value) {
  if (tile_ == value) return;
  if (value) {
    untiled_ = picture_;
    tile_ = true;
    BuildTiled();
  } else {
    picture_ = std::move(untiled_);
    untiled_ = vl::Bitmap32();
    tile_ = false;
  }
  if (isVisible() && active_) Redraw(true);
}

void TNiceImageDisplay::BuildTiled() {
  if (untiled_.Empty()) return;
  zoom_ = askedZoom_ = 1.0;
  const int cw = std::max(1, width());
  const int ch = std::max(1, height());
  // Centred tiling puts one whole copy in the middle of the area; the others follow from it.
  const int ox = center_ ? (cw - untiled_.Width()) / 2 : 0;
  const int oy = center_ ? (ch - untiled_.Height()) / 2 : 0;
  picture_ = untiled_;
  TGfxMachine::TileWithOffset(picture_, ox, oy, untiled_.Width(), untiled_.Height(), cw, ch);
  centreX_ = cw / 2.0;
  centreY_ = ch / 2.0;
}

void TNiceImageDisplay::SetZoom(double zoom) {
  zoom_ = askedZoom_ = vl::viewers::ClampZoom(zoom, picture_.Width(), picture_.Height());
  Redraw(true);
}

void TNiceImageDisplay::ZoomIn() {
  SetZoom(zoom_ * 1.1);
}
void TNiceImageDisplay::ZoomOut() {
  SetZoom(zoom_ * 0.9);
}
void TNiceImageDisplay::ZoomOneToOne() {
  SetZoom(1.0);
}

void TNiceImageDisplay::CentreOn(double x, double y) {
  centreX_ = x;
  centreY_ = y;
  Redraw(true);
}

void TNiceImageDisplay::BeginRubberBand() {
  rubberBandMode_ = true;
  savedCursor_ = paintBox_->cursor().shape();
  paintBox_->setCursor(Qt::CrossCursor);
}

void TNiceImageDisplay::SetRubberBandMode(bool value) {
  if (value) {
    BeginRubberBand();
    return;
  }
  rubberBandMode_ = false;
  dragging_ = false;
  paintBox_->setCursor(savedCursor_);
}

void TNiceImageDisplay::Redraw(bool withLayout) {
  if (!hasPicture_) return;
  UpdatesHeld held(this);
  rendered_ = QImage();
  if (withLayout && active_) {
    layoutPending_ = false;
    vl::viewers::DisplayLayoutInput in;
    in.PictureWidth = picture_.Width();
    in.PictureHeight = picture_.Height();
    in.Zoom = askedZoom_;
    in.CentreX = centreX_;
    in.CentreY = centreY_;
    in.BoxWidth = scrollBox_->width();
    in.BoxHeight = scrollBox_->height();
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    in.VBarWidth = bar;
    in.HBarHeight = bar;
    in.ShrinkToFit = shrinkToFit_;
    in.EnlargeToFit = enlargeToFit_;
    in.Proportional = proportional_;
    layout_ = vl::viewers::ComputeDisplayLayout(in);
    zoom_ = layout_.Zoom;
    centreX_ = layout_.CentreX;
    centreY_ = layout_.CentreY;

    // Setting the bars and their positions must not count as the user's scrolling.
    laying_ = true;
    scrollBox_->setHorizontalScrollBarPolicy(layout_.FitsHorizontally ? Qt::ScrollBarAlwaysOff
                                                                      : Qt::ScrollBarAlwaysOn);
    scrollBox_->setVerticalScrollBarPolicy(layout_.FitsVertically ? Qt::ScrollBarAlwaysOff
                                                                  : Qt::ScrollBarAlwaysOn);
    paintBox_->resize(std::max(1, layout_.PaintWidth), std::max(1, layout_.PaintHeight));
    // The ranges are set here too: the scroll area sets them only once it sees the paint box's new
    // size, which a hidden display gets later, and a position beyond the old range would be cut.
    QScrollBar* hBar = scrollBox_->horizontalScrollBar();
    QScrollBar* vBar = scrollBox_->verticalScrollBar();
    hBar->setRange(0, std::max(0, layout_.PaintWidth - layout_.ViewWidth));
    vBar->setRange(0, std::max(0, layout_.PaintHeight - layout_.ViewHeight));
    hBar->setValue(layout_.ScrollX);
    vBar->setValue(layout_.ScrollY);
    laying_ = false;
    Render();
  }
  paintBox_->update();
}

void TNiceImageDisplay::Render() {
  const vl::Rect& src = layout_.Source;
  const vl::Rect& dst = layout_.Dest;
  if (src.IsEmpty() || dst.IsEmpty()) return;
  vl::Bitmap32 part(dst.Width(), dst.Height());
  vl::Resample(part, part.BoundsRect(), picture_, src,
               highQuality_ ? vl::ResampleFilter::Lanczos : vl::ResampleFilter::Nearest);
  rendered_ = part.ToQImage();
}

void TNiceImageDisplay::ScrollEnded(Qt::Orientation orientation) {
  if (laying_ || !active_ || !hasPicture_) return;
  if (orientation == Qt::Horizontal) {
    const int pos = scrollBox_->horizontalScrollBar()->value();
    centreX_ = vl::viewers::PaintToPictureX(layout_, pos + scrollBox_->viewport()->width() / 2.0);
  } else {
    const int pos = scrollBox_->verticalScrollBar()->value();
    centreY_ = vl::viewers::PaintToPictureY(layout_, pos + scrollBox_->viewport()->height() / 2.0);
  }
  Redraw(true);
}

void TNiceImageDisplay::PaintPicture(QPaintEvent*) {
  if (!hasPicture_ || !active_) return;
  QPainter painter(paintBox_);
  if (!rendered_.isNull()) painter.drawImage(QPoint(layout_.Dest.Left, layout_.Dest.Top), rendered_);
  if (dragging_) {
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(BandRect());
  }
}

void TNiceImageDisplay::DoubleClick() {
  // The release that ends a double click is no click: it would undo what the double click did (a
  // click may close the view).
  clickPending_ = false;
  if (OnDblClick) OnDblClick(*this);
}

// The band with its corners ordered (both corners inside).
QRect TNiceImageDisplay::BandRect() const {
  return QRect(QPoint(std::min(bandStart_.x(), bandEnd_.x()), std::min(bandStart_.y(), bandEnd_.y())),
               QPoint(std::max(bandStart_.x(), bandEnd_.x()), std::max(bandStart_.y(), bandEnd_.y())));
}

void TNiceImageDisplay::MousePress(QMouseEvent* event) {
  if (!rubberBandMode_) {
    clickPending_ = event->button() == Qt::LeftButton;
    if (OnMouseDown) OnMouseDown(*this, *event);
    return;
  }
  if (event->button() != Qt::LeftButton) return;
  bandStart_ = bandEnd_ = event->position().toPoint();
  dragging_ = true;
}

void TNiceImageDisplay::MouseMove(QMouseEvent* event) {
  if (!dragging_) return;
  const QRect old = BandRect();
  bandEnd_ = event->position().toPoint();
  paintBox_->update(old.united(BandRect()).adjusted(-1, -1, 1, 1));
}

void TNiceImageDisplay::MouseRelease(QMouseEvent* event) {
  if (!dragging_) {
    const bool click = clickPending_;
    clickPending_ = false;
    if (click && !rubberBandMode_ && event->button() == Qt::LeftButton && OnClick &&
        paintBox_->rect().contains(event->position().toPoint()))
      OnClick(*this);
    return;
  }
  dragging_ = false;
  paintBox_->setCursor(savedCursor_);
  bandEnd_ = event->position().toPoint();
  const QRect band = BandRect();
  paintBox_->update(band.adjusted(-1, -1, 1, 1));
  const QPoint tl = band.topLeft();
  const QPoint br = band.bottomRight();
  if (tl.x() == br.x() || tl.y() == br.y()) {
    if (OnRubberBandEmpty) OnRubberBandEmpty(*this);
    return;
  }
  // The band's middle in picture coordinates: from the paint box, less where the picture starts in
  // it, divided by the zoom.
  centreX_ = vl::viewers::PaintToPictureX(layout_, (br.x() - tl.x()) / 2 + tl.x());
  centreY_ = vl::viewers::PaintToPictureY(layout_, (br.y() - tl.y()) / 2 + tl.y());
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const double fx = static_cast<double>(scrollBox_->width() - bar) / (br.x() - tl.x());
  const double fy = static_cast<double>(scrollBox_->height() - bar) / (br.y() - tl.y());
  zoom_ = askedZoom_ = vl::viewers::ClampZoom(std::min(fx, fy) * zoom_, picture_.Width(), picture_.Height());
  Redraw(true);
  if (OnRubberBandZoom) OnRubberBandZoom(*this);
}
