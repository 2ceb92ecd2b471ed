/*
 * Builds a fixed layout: a margin-free vertical layout stacks EditPanel, which takes all extra
 * height, over the fixed-height ButtonsPanel. In ButtonsPanel a stretch pushes ButtonAlignPanel to
 * the right edge.
 */
#include "platform/widgets/kestroPopup.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

TksPopup::TksPopup(QWidget* parent) : QDialog(parent) {
  resize(536, 348);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  EditPanel = new QFrame(this);
  EditPanel->setObjectName("EditPanel");
  EditPanel->setContentsMargins(7, 7, 7, 7);
  layout->addWidget(EditPanel, 1);

  ButtonsPanel = new QFrame(this);
  ButtonsPanel->setObjectName("ButtonsPanel");
  ButtonsPanel->setFixedHeight(38);
  layout->addWidget(ButtonsPanel);

  auto* buttons = new QHBoxLayout(ButtonsPanel);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->addStretch(1);
  ButtonAlignPanel = new QFrame(ButtonsPanel);
  ButtonAlignPanel->setObjectName("ButtonAlignPanel");
  ButtonAlignPanel->setFixedWidth(280);
  buttons->addWidget(ButtonAlignPanel);
}
