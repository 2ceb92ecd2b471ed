/*
 * Draws the crop model into a back buffer on every paint and turns mouse input into edits of the
 * model's selected rectangle. Picture coordinates map to view coordinates by one scale and an
 * origin that centres the scaled picture in the widget. The buffer is built in layers:
 * checkerboard, picture, tinted selection, corner images sent out through OnCornerImage, the lens,
 * then the dashed band with its handles. A press records the handle and the band's starting
 * rectangle, each move recomputes the band from that start, and a release ends the drag.
 */
#include "editor/tools/CropCanvas_VL.h"

#include <QMouseEvent>
#include <QPainter>
#include <array>
#include <cmath>
#include <utility>

namespace {

constexpr double kHandleReach = 4;  // view pixels around a handle that still hit it
constexpr int kHandleSize = 6;
constexpr int kSelectionAlpha = 75;  // the selection is white drawn at this opacity (of 255)

// Smallest integer rectangle covering every pixel the float rectangle touches; QRect's right and
// bottom are inclusive, hence the minus one. Example: left 1.5 and right 4.5 give columns 1 to 4,
// a width of 4.
QRect Whole(const QRectF& r) {
  return QRect(
      QPoint(static_cast<int>(std::floor(r.left())), static_cast<int>(std::floor(r.top()))),
      QPoint(static_cast<int>(std::ceil(r.right())) - 1, static_cast<int>(std::ceil(r.bottom())) - 1));
}

// A square test, not a circle: a point within kHandleReach on both axes hits, so each handle has a
// 9 by 9 view pixel target.
bool Near(QPointF a, QPointF b) {
  return std::abs(a.x() - b.x()) <= kHandleReach && std::abs(a.y() - b.y()) <= kHandleReach;
}

// A frame that looks raised: the top and left lines lighter, the bottom and right darker, by
// `contrast` percent.
void RaisedFrame(QPainter& p, const QRect& r, int contrast) {
  // Percent to alpha: 35 gives 35 * 255 / 100 = 89.
  const int a = contrast * 255 / 100;
  p.setPen(QColor(255, 255, 255, a));
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  p.setPen(QColor(0, 0, 0, a));
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

}  // namespace

CropCanvas::CropCanvas(CropModel& model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName("ImgView");
  setFocusPolicy(Qt::StrongFocus);
  // RenderBuffer fills every pixel of the widget, so Qt need not clear the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Takes the model's picture at once, so a paint before any picture change still has a picture_
  // to draw.
  PictureChanged();
}

void CropCanvas::PictureChanged() {
  picture_ = model_.Picture().ToQImage();
  update();
}

void CropCanvas::SetScale(double scale) {
  scale_ = scale;
  update();
}

void CropCanvas::SetMagnification(int position) {
  magnification_ = position;
  update();
}

void CropCanvas::SetLensVisible(bool visible) {
  lensVisible_ = visible;
  update();
}

// The scaled picture is centred: with a widget 800 wide, a picture 600 wide and scale 0.5, the
// origin's x is (800 - 300) / 2 = 250.
QPointF CropCanvas::ToView(QPointF p) const {
  const QPointF origin((width() - picture_.width() * scale_) / 2,
                       (height() - picture_.height() * scale_) / 2);
  return origin + p * scale_;
}

// Inverse of the point form of ToView, using the same centred origin.
QPointF CropCanvas::ToPicture(QPointF v) const {
  const QPointF origin((width() - picture_.width() * scale_) / 2,
                       (height() - picture_.height() * scale_) / 2);
  return (v - origin) / scale_;
}

QRectF CropCanvas::ToView(const CropRectF& r) const {
  return QRectF(ToView(QPointF(r.Left, r.Top)), ToView(QPointF(r.Right, r.Bottom)));
}

QImage CropCanvas::Magnified(const QRect& r) const {
  // Magnification grows exponentially with the gauge position: 0 gives 1, 25 about 3.16, 50 gives
  // 10.
  const double m = std::pow(10.0, magnification_ / 50.0);
  QImage out(r.size(), QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::white);
  QPainter p(&out);
  // Maps the centre of `r` in the buffer to the centre of the output, enlarged by m about that
  // point; white shows where nothing is drawn.
  p.translate(r.width() / 2.0, r.height() / 2.0);
  p.scale(m, m);
  p.translate(-(r.x() + r.width() / 2.0), -(r.y() + r.height() / 2.0));
  // Draws the buffer region twice the size of `r` around the same centre; only the part landing
  // inside the output stays.
  const QRect source = r.adjusted(-r.width() / 2, -r.height() / 2, r.width() / 2, r.height() / 2);
  p.drawImage(source.topLeft(), buffer_, source);
  return out;
}

void CropCanvas::RenderBuffer() {
  buffer_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
  // Checkerboard of 8 by 8 pixel tiles, grey where the column and row tile indices share parity
  // and white elsewhere; it shows wherever the picture does not cover the widget.
  for (int y = 0; y < buffer_.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(buffer_.scanLine(y));
    for (int x = 0; x < buffer_.width(); ++x)
      line[x] = ((x / 8) % 2) == ((y / 8) % 2) ? 0xFFB0B0B0u : 0xFFFFFFFFu;
  }
  QPainter p(&buffer_);
  // Smooth filtering only when the picture is shrunk.
  p.setRenderHint(QPainter::SmoothPixmapTransform, scale_ < 1);
  p.drawImage(ToView(CropRectF{0, 0, double(picture_.width()), double(picture_.height())}), picture_);
  p.fillRect(ToView(model_.Selection()), QColor(255, 255, 255, kSelectionAlpha));

  // The corner images are taken from the buffer at this point, so they show the picture and the
  // selection tint but neither the lens nor the band drawn below.
  const std::array<CropRectF, 4> corners = model_.CornerMagnifiers();
  for (int i = 0; i < 4; ++i) {
    const QRect r = Whole(ToView(corners[i]));
    // A corner square that rounds to nothing, or no listener, gives no image for that corner.
    if (r.isEmpty() || !OnCornerImage) continue;
    OnCornerImage(i, Magnified(r).scaled(kCornerImageSize, kCornerImageSize, Qt::IgnoreAspectRatio,
                                         Qt::SmoothTransformation));
  }
  if (lensVisible_) {
    const QRect r = Whole(ToView(model_.Lens()));
    if (!r.isEmpty()) {
      // The lens is enlarged from the buffer before it is drawn on top, so it never magnifies
      // itself.
      const QImage lens = Magnified(r);
      p.drawImage(r.topLeft(), lens);
      QRect frame = r;
      // Five nested one-pixel rings, fading from 35 to 3 percent inwards, give the lens a bevelled
      // edge.
      for (int contrast : {35, 27, 19, 11, 3}) {
        RaisedFrame(p, frame, contrast);
        frame.adjust(1, 1, -1, -1);
      }
    }
  }
  if (model_.Selected() != CropLayer::None) {
    const QRectF band = ToView(model_.BandRect());
    QPen pen(Qt::black);
    pen.setStyle(Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(band);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // Eight handles at the band's corners and edge midpoints; the centre of the 3 by 3 grid is
    // skipped.
    for (double x : {band.left(), band.center().x(), band.right()})
      for (double y : {band.top(), band.center().y(), band.bottom()}) {
        if (x == band.center().x() && y == band.center().y()) continue;
        p.drawRect(QRectF(x - kHandleSize / 2.0, y - kHandleSize / 2.0, kHandleSize, kHandleSize));
      }
  }
}

void CropCanvas::paintEvent(QPaintEvent*) {
  // The buffer is rebuilt in full on every paint, which also sends fresh corner images.
  RenderBuffer();
  QPainter(this).drawImage(0, 0, buffer_);
}

// Corners are listed before edge midpoints and the first hit wins, so where targets overlap on a
// small band a corner is chosen; away from all handles a point inside the band means a move.
CropHandle CropCanvas::HandleAt(QPointF v) const {
  if (model_.Selected() == CropLayer::None) return CropHandle::None;
  const QRectF b = ToView(model_.BandRect());
  const double cx = b.center().x(), cy = b.center().y();
  const std::pair<QPointF, CropHandle> handles[] = {
      {b.topLeft(), CropHandle::TopLeft},       {b.topRight(), CropHandle::TopRight},
      {b.bottomLeft(), CropHandle::BottomLeft}, {b.bottomRight(), CropHandle::BottomRight},
      {{b.left(), cy}, CropHandle::Left},       {{b.right(), cy}, CropHandle::Right},
      {{cx, b.top()}, CropHandle::Top},         {{cx, b.bottom()}, CropHandle::Bottom}};
  for (const auto& [at, handle] : handles)
    if (Near(v, at)) return handle;
  return b.contains(v) ? CropHandle::Inside : CropHandle::None;
}

void CropCanvas::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const QPointF v = event->position();
  CropHandle handle = HandleAt(v);
  // The lens, when shown, is tested before the selection, so it wins where the two overlap.
  if (handle == CropHandle::None) {
    // A click on a layer attaches the rubber band to it and starts moving it; elsewhere it deselects.
    if (lensVisible_ && ToView(model_.Lens()).contains(v))
      model_.Select(CropLayer::Lens);
    else if (ToView(model_.Selection()).contains(v))
      model_.Select(CropLayer::Selection);
    else
      model_.Select(CropLayer::None);
    // A click that selected a layer starts moving it at once; with none selected the handle stays
    // None and moves are ignored.
    handle = model_.Selected() == CropLayer::None ? CropHandle::None : CropHandle::Inside;
  }
  dragHandle_ = handle;
  dragStart_ = v;
  // Moves are computed from this starting rectangle rather than from the previous move, so
  // rounding does not build up over a drag.
  dragStartRect_ = model_.BandRect();
  update();
  if (OnBandChanged) OnBandChanged();
}

void CropCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (dragHandle_ == CropHandle::None || !(event->buttons() & Qt::LeftButton)) return;
  // Mouse travel in view pixels divided by the scale gives picture pixels: 10 view pixels at scale
  // 2 move the band 5.
  const QPointF d = (event->position() - dragStart_) / scale_;
  // Ctrl only makes handle drags symmetric; moving the whole band ignores it.
  const bool aboutCentre = (event->modifiers() & Qt::ControlModifier) && dragHandle_ != CropHandle::Inside;
  model_.SetBandRect(CropModel::Dragged(dragStartRect_, dragHandle_, d.x(), d.y(), aboutCentre));
  update();
  if (OnBandChanged) OnBandChanged();
}

void CropCanvas::mouseReleaseEvent(QMouseEvent* event) {
  // Ends the drag; moves are ignored until the next left press.
  if (event->button() == Qt::LeftButton) dragHandle_ = CropHandle::None;
}
