#pragma once
// TEditImageThumbnailForm: the settings page of picture and complex slides, the base page plus the
// slide's transition and a button that previews the transitions.

#include "editor/pages/EditThumbnailF.h"
#include "editor/pages/ImageThumbnailPage_VL.h"

class QComboBox;
namespace vl {
class LookupComboBinder;
}

class TEditImageThumbnailForm : public TEditThumbnailForm {
 public:
  // preview shows the transition preview (may be empty: the button is then hidden).
  TEditImageThumbnailForm(std::unique_ptr<TImageThumbnailPage> page, bool inProject,
                          TTransitionPreviewRunner preview, QWidget* parent = nullptr);

  void PreviewTransitionsButtonClick();

  QComboBox* WipeGroupComboBox;
  QComboBox* TransitionDBLookupComboBox;
  QCheckBox* InheritWipeIdxDBCheckBox;
  QPushButton* PreviewTransitionsButton;

 private:
  TImageThumbnailPage& ImagePage();

  vl::LookupComboBinder* wipesBinder_;
  TTransitionPreviewRunner preview_;
};
