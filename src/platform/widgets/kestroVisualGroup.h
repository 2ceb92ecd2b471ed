#pragma once
// A group box drawn with an etched frame (when Border is on) and its caption at x = 8 on the
// box's own background colour.

#include <QGroupBox>

class TksVisualGroup : public QGroupBox {
 public:
  explicit TksVisualGroup(QWidget* parent = nullptr);
  bool Border = true;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

namespace vl {
// The shared drawing of both group boxes: frame, caption at CaptionX (mirrored right-to-left),
// and with Line the etched rule from the caption to the right edge.
void PaintGroupBox(QGroupBox& box, bool border, bool boldCaption, int captionX, bool line);
}  // namespace vl
