#pragma once
// The three-button confirmation: Yes, No and "No to all". exec() returns the modal result as an int
// (vl::ModalResult: Yes 6, No 7, No to all 9); Esc or closing the window gives 0 (no answer).

#include <QDialog>

class QLabel;
class QPushButton;

class TConfirmForm : public QDialog {
 public:
  explicit TConfirmForm(QWidget* parent = nullptr);

  QLabel* MessageLabel;
  QPushButton* Button2;  // "&Yes"
  QPushButton* Button3;  // "&No"
  QPushButton* Button4;  // "No to &all"
};
