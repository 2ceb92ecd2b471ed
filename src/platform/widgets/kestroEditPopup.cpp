/*
 * Places OK and Cancel in the base dialog's right-hand button panel and a hidden Help button at
 * the panel's left. OK goes through OKButtonClick, which closes an open combo-box list instead of
 * accepting.
 */
#include "platform/widgets/kestroEditPopup.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>

TksEditPopup::TksEditPopup(QWidget* parent) : TksPopup(parent) {
  ButtonAlignPanel->setFixedWidth(168);

  OKButton = new QPushButton("OK", ButtonAlignPanel);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(8, 8, 75, 25);
  // As the default button, OK is what Enter presses in the dialog.
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });

  CancelButton = new QPushButton("Cancel", ButtonAlignPanel);
  CancelButton->setObjectName("CancelButton");
  CancelButton->setGeometry(88, 8, 75, 25);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

  HelpButton = new QPushButton("&Help", ButtonsPanel);
  HelpButton->setObjectName("HelpButton");
  HelpButton->setGeometry(8, 8, 75, 25);
  HelpButton->hide();
}

void TksEditPopup::OKButtonClick() {
  auto* combo = qobject_cast<QComboBox*>(QApplication::focusWidget());
  // It falls back to the dialog's own focus child when the application's focus widget is not a
  // combo box.
  if (combo == nullptr) combo = qobject_cast<QComboBox*>(focusWidget());
  if (combo != nullptr && combo->view() != nullptr && combo->view()->isVisible()) {
    const QModelIndex current = combo->view()->currentIndex();
    if (current.isValid()) combo->setCurrentIndex(current.row());
    combo->hidePopup();
    return;
  }
  accept();
}
