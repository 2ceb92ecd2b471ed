/*
 * Runs the edit cycle that all object dialogs share. Begin binds a single object and opens a
 * TObjectEditSession that keeps its old values, then the subclasses' Load and UpdateControls fill
 * the controls. OK saves and commits the session, Cancel restores it, and Preview saves into the
 * object and asks the host to redraw. While the host's ApplyObjectChange runs, accept and reject
 * only record a pending result, and PreviewButtonClick replays it once the call returns.
 */
#include "editor/frame/ObjectEditF_Prj.h"

#include <QFrame>
#include <QPushButton>

#include "model/MediaObject_VL.h"
#include "model/VLObject_VL.h"
#include "pool/Assert.h"

TObjectEditForm::TObjectEditForm(QWidget* parent, TObjectFormHost host)
    : TksEditPopup(parent), host_(std::move(host)) {
  setWindowTitle(QString());
  PreviewButton = new QPushButton("&Preview", ButtonsPanel);
  PreviewButton->setObjectName("PreviewButton");
  PreviewButton->setGeometry(8, 8, 75, 25);
  connect(PreviewButton, &QPushButton::clicked, this, [this] { PreviewButtonClick(); });
}

TObjectEditForm::~TObjectEditForm() = default;

void TObjectEditForm::Begin(TVLObject& object) {
  // A second Begin would replace the session, and the old session's destructor would then restore
  // the first object.
  VL_ASSERT(object_ == nullptr, "The dialog already edits an object");
  object_ = &object;
  session_ = std::make_unique<TObjectEditSession>(object);
  Load();
  UpdateControls();
}

bool TObjectEditForm::Execute(TVLObject& object) {
  Begin(object);
  return exec() == QDialog::Accepted;
}

void TObjectEditForm::accept() {
  // An OK that arrives during the preview is deferred, and it replaces a Cancel that is already
  // pending.
  if (previewing_) {
    pendingResult_ = QDialog::Accepted;
    return;
  }
  // If the session has already ended, Save and Commit are not repeated and changed_ keeps its
  // first result.
  if (session_ && !session_->Ended()) {
    Save();
    changed_ = session_->Commit();
  }
  TksEditPopup::accept();
}

void TObjectEditForm::reject() {
  if (previewing_) {
    // A Cancel during the preview never replaces an OK that is already pending.
    if (pendingResult_ == -1) pendingResult_ = QDialog::Rejected;
    return;
  }
  if (session_ && !session_->Ended()) {
    session_->Restore();
    // The frame is drawn again only if a preview put the edited values on screen.
    if (previewed_ && host_.ApplyObjectChange) host_.ApplyObjectChange(*object_);
  }
  TksEditPopup::reject();
}

void TObjectEditForm::PreviewButtonClick() {
  if (object_ == nullptr || session_ == nullptr || session_->Ended() || previewing_) return;
  PreviewButton->setEnabled(false);
  Save();
  previewed_ = true;
  if (host_.ApplyObjectChange) {
    // The host's checkerboard state is read first, the checkerboard is shown during the preview
    // only for a background media object, and the old state is put back afterwards.
    const bool checkerboard = host_.CheckerboardVisible ? host_.CheckerboardVisible() : false;
    auto* media = dynamic_cast<TVLMediaObject*>(object_);
    if (host_.SetCheckerboardVisible)
      host_.SetCheckerboardVisible(media != nullptr && media->GetIsBackground());
    previewing_ = true;
    try {
      host_.ApplyObjectChange(*object_);
    } catch (...) {
      previewing_ = false;
      pendingResult_ = -1;
      PreviewButton->setEnabled(true);
      throw;
    }
    previewing_ = false;
    if (host_.SetCheckerboardVisible) host_.SetCheckerboardVisible(checkerboard);
  }
  PreviewButton->setEnabled(true);
  // An OK or Cancel that came while the preview played.
  const int pending = pendingResult_;
  pendingResult_ = -1;
  if (pending == QDialog::Accepted)
    accept();
  else if (pending == QDialog::Rejected)
    reject();
}
