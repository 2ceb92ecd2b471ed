/*
 * Builds the crop tool's size dialog: a form layout on the popup's edit panel with a width row and
 * a height row, each a spin box from 0 to kMaxSize with its own object name.
 */
#include "editor/tools/CropSizeF_VL.h"

#include <QFormLayout>
#include <QFrame>
#include <QSpinBox>

TEditRubberbandForm::TEditRubberbandForm(QWidget* parent) : TksEditPopup(parent) {
  setObjectName("EditRubberbandForm");
  resize(260, 130);
  auto* layout = new QFormLayout(EditPanel);
  const auto makeEdit = [this](const char* name) {
    auto* edit = new QSpinBox(EditPanel);
    edit->setObjectName(name);
    edit->setRange(0, kMaxSize);
    return edit;
  };
  WidthEdit = makeEdit("WidthEdit");
  HeightEdit = makeEdit("HeightEdit");
  layout->addRow("New Width", WidthEdit);
  layout->addRow("New Height", HeightEdit);
}
