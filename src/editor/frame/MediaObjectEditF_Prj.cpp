/*
 * Puts the media page's main panel into the dialog's edit panel and hands every load, save,
 * control-state and list-save call on to that page. The base dialog calls Load and then
 * UpdateControls when an object is bound, and calls Save on OK or Preview.
 */
#include "editor/frame/MediaObjectEditF_Prj.h"

#include <QFrame>
#include <QVBoxLayout>

#include "editor/frame/EditMediaObjF_VL.h"
#include "model/MediaObject_VL.h"
#include "pool/Assert.h"

TMediaObjectEditForm::TMediaObjectEditForm(QWidget* parent, TObjectFormHost host)
    : TObjectEditForm(parent, std::move(host)) {
  setObjectName("MediaObjectEditForm");
  setWindowTitle("Media");
  // The page widget belongs to this dialog but stays hidden; only its MainPanel is shown, because
  // adding it to the layout moves it into EditPanel.
  MediaPage = new TEditMediaObjForm(this);
  auto* layout = new QVBoxLayout(EditPanel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(MediaPage->MainPanel);
  MediaPage->hide();
}

void TMediaObjectEditForm::Load() {
  // Load runs from Begin after the object is bound, so the cast returns null only for an object
  // that is not a media object.
  auto* media = dynamic_cast<TVLMediaObject*>(Object());
  VL_ASSERT(media != nullptr, "The media dialog edits a media object");
  MediaPage->LoadFromObject(*media);
  MediaPage->ShowReference();
}

void TMediaObjectEditForm::Save() {
  MediaPage->SaveToOwnList();
}

void TMediaObjectEditForm::UpdateControls() {
  MediaPage->UpdateEnabledStates();
}

void TMediaObjectEditForm::SaveToList(TPropValueList& list) {
  MediaPage->SaveToList(list);
}
