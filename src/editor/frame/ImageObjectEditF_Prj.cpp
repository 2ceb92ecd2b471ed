/*
 * An image object dialog built on the media dialog: it puts an image page's panel at the top of
 * the edit panel and chains each load, save, enable and list step to the media base plus the page.
 * The page form itself stays hidden; only its panel shows.
 */
#include "editor/frame/ImageObjectEditF_Prj.h"

#include <QFrame>
#include <QVBoxLayout>

#include "editor/frame/EditImageObjF_VL.h"
#include "model/MediaObject_VL.h"
#include "pool/Assert.h"

TImageObjectEditForm::TImageObjectEditForm(QWidget* parent, TObjectFormHost host)
    : TMediaObjectEditForm(parent, std::move(host)) {
  setObjectName("ImageObjectEditForm");
  resize(490, 463);
  ImagePage = new TEditImageObjForm(EditPanel);
  // Index 0 puts the image panel above what the media form placed; the cast relies on EditPanel's
  // layout being a QVBoxLayout.
  static_cast<QVBoxLayout*>(EditPanel->layout())->insertWidget(0, ImagePage->MainPanel);
  ImagePage->hide();
}

void TImageObjectEditForm::Load() {
  auto* image = dynamic_cast<TVLImageObject*>(Object());
  VL_ASSERT(image != nullptr, "The image dialog edits an image object");
  TMediaObjectEditForm::Load();
  ImagePage->LoadFromObject(*image);
}

void TImageObjectEditForm::Save() {
  // The page writes into its own list before the media base saves.
  ImagePage->SaveToOwnList();
  TMediaObjectEditForm::Save();
}

void TImageObjectEditForm::UpdateControls() {
  TMediaObjectEditForm::UpdateControls();
  ImagePage->UpdateEnabledStates();
}

void TImageObjectEditForm::SaveToList(TPropValueList& list) {
  TMediaObjectEditForm::SaveToList(list);
  ImagePage->SaveToList(list);
}

void TImageObjectEditForm::showEvent(QShowEvent* event) {
  TObjectEditForm::showEvent(event);
  if (Object() == nullptr) return;
  ImagePage->ShowPicture();
  auto* image = dynamic_cast<TVLImageObject*>(Object());
  // The title follows whether the object is the frame's background.
  setWindowTitle(image->GetIsBackground() ? "Edit Background" : "Edit Image Object");
}
