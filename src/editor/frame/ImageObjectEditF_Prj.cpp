#include "editor/frame/ImageObjectEditF_Prj.h"

#include <QFrame>
#include <QVBoxLayout>

#include "editor/frame/EditImageObjF_VL.h"
#include "model/MediaObject_VL.h"
#include "pool/Assert.h"

TImageObjectEditForm::TImageObjectEditForm(QWidget* parent, TObjectFormHost host)
    : TObjectEditForm(parent, std::move(host)) {
  setObjectName("ImageObjectEditForm");
  resize(490, 463);
  ImagePage = new TEditImageObjForm(EditPanel);
  auto* layout = new QVBoxLayout(EditPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(ImagePage->MainPanel);
  ImagePage->hide();
}

void TImageObjectEditForm::Load() {
  auto* image = dynamic_cast<TVLImageObject*>(Object());
  VL_ASSERT(image != nullptr, "The image dialog edits an image object");
  ImagePage->LoadFromObject(*image);
}

void TImageObjectEditForm::Save() {
  ImagePage->SaveToOwnList();
}

void TImageObjectEditForm::UpdateControls() {
  ImagePage->UpdateEnabledStates();
}

void TImageObjectEditForm::showEvent(QShowEvent* event) {
  TObjectEditForm::showEvent(event);
  if (Object() == nullptr) return;
  ImagePage->ShowPicture();
  auto* image = dynamic_cast<TVLImageObject*>(Object());
  setWindowTitle(image->GetIsBackground() ? "Edit Background" : "Edit Image Object");
}
