#pragma once
// The property dialog of an image object, also the frame's background ("Edit Background"): the
// image page embedded into the object dialog.

#include "editor/frame/ObjectEditF_Prj.h"

class TEditImageObjForm;

class TImageObjectEditForm : public TObjectEditForm {
 public:
  explicit TImageObjectEditForm(QWidget* parent = nullptr, TObjectFormHost host = {});

  void Load() override;
  void Save() override;
  void UpdateControls() override;

  TEditImageObjForm* ImagePage;

 protected:
  void showEvent(QShowEvent* event) override;
};
