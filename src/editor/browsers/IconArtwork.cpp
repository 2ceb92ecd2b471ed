/*
 * Draws the built-in thumbnails and the caption marks, each once, into function-local static
 * arrays that are filled on first use. DrawThumb paints a tinted rounded box with a centred label
 * on a white picture; DrawMark paints one mark on a transparent one. BuiltInThumbnail and
 * MarkPicture return references into those arrays, so callers never draw anything themselves.
 */
#include "editor/browsers/IconArtwork.h"

#include <QPainter>
#include <array>

namespace vl::browsers {

namespace {

// The box and its label share one rectangle, inset 8 and 6 pixels, which stays inside the 91 x 90
// picture on every side.
QImage DrawThumb(const QColor& tint, const QString& label) {
  QImage picture(BuiltInThumbnailSize(), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  painter.setPen(QPen(tint.darker(150), 2));
  painter.setBrush(tint.lighter(160));
  painter.drawRoundedRect(QRect(8, 6, 75, 78), 6, 6);
  QFont font("Liberation Sans");
  font.setPixelSize(13);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(tint.darker(200));
  painter.drawText(QRect(8, 6, 75, 78), Qt::AlignCenter, label);
  return picture;
}

QImage DrawMark(IconMark mark) {
  QImage picture(MarkSize(), QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  switch (mark) {
    case IconMark::OneToOne:  // "1:1" as two bars
      painter.fillRect(QRect(1, 1, 9, 9), QColor(0, 128, 0));
      painter.fillRect(QRect(3, 3, 2, 5), Qt::white);
      painter.fillRect(QRect(7, 3, 2, 5), Qt::white);
      break;
    case IconMark::Used:  // a check mark
      painter.setPen(QPen(QColor(0, 0, 192), 2));
      painter.drawLine(1, 6, 4, 9);
      painter.drawLine(4, 9, 10, 2);
      break;
    case IconMark::ShortCut:  // a link arrow
      painter.fillRect(QRect(0, 0, 11, 11), Qt::white);
      painter.setPen(QPen(Qt::black, 1));
      painter.drawRect(0, 0, 10, 10);
      painter.drawLine(3, 8, 8, 3);
      painter.drawLine(5, 3, 8, 3);
      painter.drawLine(8, 3, 8, 6);
      break;
    case IconMark::Recurse:  // a small folder
      painter.fillRect(QRect(0, 3, 11, 7), QColor(224, 176, 32));
      painter.fillRect(QRect(0, 1, 5, 2), QColor(224, 176, 32));
      break;
  }
  return picture;
}

}  // namespace

QSize BuiltInThumbnailSize() {
  return {91, 90};
}

QSize MarkSize() {
  return {11, 11};
}

const QImage& BuiltInThumbnail(int index) {
  static const std::array<QImage, 8> pictures = {
      DrawThumb(QColor(160, 64, 160), "MIDI"), DrawThumb(QColor(64, 128, 64), "Menu"),
      DrawThumb(QColor(64, 96, 160), "Image"), DrawThumb(QColor(160, 112, 48), "Frame"),
      DrawThumb(QColor(96, 96, 96), "Slide"),  DrawThumb(QColor(128, 128, 128), "Audio"),
      DrawThumb(QColor(48, 128, 160), "WAV"),  DrawThumb(QColor(160, 48, 64), "MP3")};
  // An index outside 0..7 falls back to 5, the Audio picture. A negative index becomes a huge
  // size_t, so -1 also gives 5.
  return pictures.at(static_cast<std::size_t>(index) < pictures.size() ? index : 5);
}

const QImage& MarkPicture(IconMark mark) {
  // The marks are listed in the enum's order, so a mark's underlying value is its index. The at()
  // below throws for any other value.
  static const std::array<QImage, 4> marks = {DrawMark(IconMark::OneToOne), DrawMark(IconMark::Used),
                                              DrawMark(IconMark::ShortCut), DrawMark(IconMark::Recurse)};
  return marks.at(static_cast<std::size_t>(mark));
}

}  // namespace vl::browsers
