/*
 * Builds the fixed-size Yes / No / "No to all" confirmation dialog by hand. A word-wrapped
 * plain-text label sits above three buttons, and each button ends the dialog with its own
 * vl::ModalResult as the value exec() returns.
 */
#include "editor/base/ConfirmF_Prj.h"

#include <QLabel>
#include <QPushButton>

#include "pool/DialogService.h"

TConfirmForm::TConfirmForm(QWidget* parent) : QDialog(parent) {
  setObjectName("ConfirmForm");
  setWindowTitle("Confirm");
  setFixedSize(273, 176);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);

  MessageLabel = new QLabel(this);
  MessageLabel->setObjectName("MessageLabel");
  MessageLabel->setGeometry(8, 8, 265, 129);
  MessageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  MessageLabel->setWordWrap(true);
  // The message quotes names of files, which are never markup.
  MessageLabel->setTextFormat(Qt::PlainText);

  auto addButton = [this](const char* name, const char* caption, int left, vl::ModalResult result) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setGeometry(left, 144, 75, 25);
    // done() makes exec() return the int value of result, so callers compare it with
    // static_cast<int>(ModalResult).
    connect(button, &QPushButton::clicked, this, [this, result] { done(static_cast<int>(result)); });
    return button;
  };
  Button2 = addButton("Button2", "&Yes", 8, vl::ModalResult::Yes);
  Button3 = addButton("Button3", "&No", 88, vl::ModalResult::No);
  Button4 = addButton("Button4", "No to &all", 192, vl::ModalResult::NoToAll);
  // Enter answers Yes.
  Button2->setDefault(true);
  Button2->setFocus();
}
