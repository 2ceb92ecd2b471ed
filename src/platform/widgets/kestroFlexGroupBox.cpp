/*
 * Paints itself wholly through PaintGroupBox, passing Border and a caption offset of 4.
 */
#include "platform/widgets/kestroFlexGroupBox.h"

#include "platform/widgets/kestroVisualGroup.h"

TksFlexGroupBox::TksFlexGroupBox(QWidget* parent) : QGroupBox(parent) {}

void TksFlexGroupBox::paintEvent(QPaintEvent*) {
  vl::PaintGroupBox(*this, Border, true, 4, true);
}
