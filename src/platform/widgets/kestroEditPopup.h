#pragma once
// Base of the OK/Cancel edit dialogs. Enter presses OK, Esc presses Cancel; while a combo box's
// list is open, OK only takes the highlighted item and closes the list, and the dialog stays open.

#include "platform/widgets/kestroPopup.h"

class QPushButton;

class TksEditPopup : public TksPopup {
 public:
  explicit TksEditPopup(QWidget* parent = nullptr);

  void OKButtonClick();

  QPushButton* OKButton;
  QPushButton* CancelButton;
  QPushButton* HelpButton;
};
