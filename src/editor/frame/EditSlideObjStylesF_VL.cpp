/*
 * A popup that edits a slide's element styles on a copy: SetNode takes the styles out of the slide
 * and hands them to an embedded styles form, and accept writes them back into the slide. Without
 * SetNode, accept applies nothing.
 */
#include "editor/frame/EditSlideObjStylesF_VL.h"

#include <QFrame>
#include <QGroupBox>
#include <QVBoxLayout>

#include "editor/frame/EditStyles_VL.h"
#include "model/ElementStyles_Prj.h"
#include "model/ImageNodes_Prj.h"

TEditSlideObjStylesPopup::TEditSlideObjStylesPopup(QWidget* parent) : TksEditPopup(parent) {
  setObjectName("EditSlideObjStylesPopup");
  setWindowTitle("Edit Element Styles");
  resize(366, 201 + 38);
  StylesForm = new TEditStylesForm(EditPanel);
  auto* layout = new QVBoxLayout(EditPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(StylesForm->EditStylesPanel);
  layout->addStretch(1);
  // Only the form's panel sits in the popup; the form widget itself stays hidden.
  StylesForm->hide();
}

TEditSlideObjStylesPopup::~TEditSlideObjStylesPopup() = default;

void TEditSlideObjStylesPopup::SetNode(TFrameNodeData& node) {
  node_ = &node;
  styles_ = node.ExtractStyles();
  StylesForm->SetStyles(styles_.get());
}

void TEditSlideObjStylesPopup::accept() {
  // applied_ keeps a second accept from applying the styles again.
  if (!applied_ && node_ != nullptr) {
    applied_ = true;
    node_->ApplyStyles(*styles_);
  }
  TksEditPopup::accept();
}
