/*
 * Paints group boxes by hand. An optional etched frame starts half a text line down. The caption
 * is drawn on a patch of the box's background that cuts through the frame, and an optional
 * two-tone rule runs after it. TksVisualGroup uses this with a plain caption at x 8 and no rule.
 */
#include "platform/widgets/kestroVisualGroup.h"

#include <QPainter>
#include <QStyle>

namespace vl {

void PaintGroupBox(QGroupBox& box, bool border, bool boldCaption, int captionX, bool line) {
  QPainter p(&box);
  QFont font = box.font();
  if (boldCaption) font.setBold(true);
  p.setFont(font);
  const QFontMetrics metrics(font);
  const int h = metrics.height();
  const QPalette& pal = box.palette();
  // With a font height of 16, the frame's top is at y 7 and the frame reaches the bottom edge.
  QRect frame(0, h / 2 - 1, box.width(), box.height() - (h / 2 - 1));
  if (border) {
    // Etched: the highlight frame one pixel right and down, the shadow frame over it.
    p.setPen(pal.color(QPalette::Light));
    p.drawRect(frame.adjusted(1, 1, -1, -1));
    p.setPen(pal.color(QPalette::Dark));
    p.drawRect(frame.adjusted(0, 0, -2, -2));
  }
  const QString caption = box.title();
  if (caption.isEmpty()) return;
  // An "&" marks the caption's accelerator, as on every other label: it is not drawn itself.
  const int mnemonic = box.style()->styleHint(QStyle::SH_UnderlineShortcut, nullptr, &box)
                           ? Qt::TextShowMnemonic
                           : Qt::TextHideMnemonic;
  const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | mnemonic;
  const int width = metrics.size(flags, caption).width();
  // Mirrored: in a box 200 wide with a caption 50 wide and captionX 8, x is 142.
  const int x = box.layoutDirection() == Qt::RightToLeft ? box.width() - width - captionX : captionX;
  const QRect textRect(x, 0, width, h);
  // The fill hides the part of the frame that lies behind the caption.
  p.fillRect(textRect, pal.color(box.backgroundRole()));
  p.setPen(pal.color(box.isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(textRect, flags, caption);
  if (line) {
    // The rule starts 2 px after the caption. It is a dark line on the text's middle with a light
    // line below it.
    const int from = x + width + 2;
    p.setPen(pal.color(QPalette::Dark));
    p.drawLine(from, h / 2, box.width(), h / 2);
    p.setPen(pal.color(QPalette::Light));
    p.drawLine(from, h / 2 + 1, box.width(), h / 2 + 1);
  }
}

}  // namespace vl

TksVisualGroup::TksVisualGroup(QWidget* parent) : QGroupBox(parent) {}

void TksVisualGroup::paintEvent(QPaintEvent*) {
  vl::PaintGroupBox(*this, Border, false, 8, false);
}
