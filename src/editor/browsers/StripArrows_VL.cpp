/*
 * Paints the strip's two drop-zone widgets with QPainter paths. Both show the shared drop hint as
 * their tooltip, and their widths come from the layout constants, so the artwork and LayoutStrip's
 * rectangles agree.
 */
#include "editor/browsers/StripArrows_VL.h"

#include <QPainter>
#include <QPainterPath>

#include "editor/browsers/StripLayout_VL.h"

using namespace vl::strip;

namespace {

const char* const kDropHint = "Drop thumbnails here to add/rearrange slides/audio";

// A right-pointing arrow of 25 x 46 with its top-left corner at origin.
void DrawArrow(QPainter& painter, QPoint origin) {
  QPainterPath path;
  const qreal x = origin.x();
  const qreal y = origin.y();
  // The shaft runs from y 17 to 29, and the head from x 12 to the tip at (23, 23). This keeps the
  // shape inside 25 x 46.
  path.moveTo(x + 2, y + 17);
  path.lineTo(x + 12, y + 17);
  path.lineTo(x + 12, y + 6);
  path.lineTo(x + 23, y + 23);
  path.lineTo(x + 12, y + 40);
  path.lineTo(x + 12, y + 29);
  path.lineTo(x + 2, y + 29);
  path.closeSubpath();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(40, 70, 130), 1));
  painter.setBrush(QColor(90, 140, 220));
  painter.drawPath(path);
}

// The start mark of 33 x 67: a post with a flag pointing into the show.
void DrawStart(QPainter& painter, QPoint origin) {
  const qreal x = origin.x();
  const qreal y = origin.y();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(30, 90, 40), 1));
  painter.setBrush(QColor(60, 160, 70));
  painter.drawRect(QRectF(x + 4, y + 6, 4, 56));
  QPainterPath flag;
  flag.moveTo(x + 8, y + 8);
  flag.lineTo(x + 30, y + 22);
  flag.lineTo(x + 8, y + 36);
  flag.closeSubpath();
  painter.drawPath(flag);
}

}  // namespace

TArrowControl::TArrowControl(QWidget* parent) : QWidget(parent) {
  setToolTip(kDropHint);
  resize(kArrowWidth, 134);
}

void TArrowControl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // The arrow is centred vertically: a 134-high control gets origin y (134-46)/2 = 44.
  DrawArrow(painter, QPoint(0, (height() - kArrowPictureHeight) / 2));
}

TStartArrowControl::TStartArrowControl(QWidget* parent) : QWidget(parent) {
  setObjectName("StartArrow");
  setToolTip(QString("Slide show start. ") + kDropHint);
  resize(kStartWidth, 134);
}

void TStartArrowControl::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  // Unlike the arrow, the start mark is drawn from the top-left corner, not centred.
  DrawStart(painter, QPoint(0, 0));
}
