#pragma once
// The small dialog of the crop tool's "Set Rubberband Size...": a new width and height for the
// selected layer, each 0..100000.

#include "platform/widgets/kestroEditPopup.h"

class QSpinBox;

class TEditRubberbandForm : public TksEditPopup {
 public:
  static constexpr int kMaxSize = 100000;

  explicit TEditRubberbandForm(QWidget* parent = nullptr);

  QSpinBox* WidthEdit;
  QSpinBox* HeightEdit;
};
