#pragma once
// A group box with a bold caption at x = 4 followed by an etched rule to the right edge; the frame
// is drawn only when Border is on. An empty caption draws no rule.

#include <QGroupBox>

class TksFlexGroupBox : public QGroupBox {
 public:
  explicit TksFlexGroupBox(QWidget* parent = nullptr);
  bool Border = true;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
