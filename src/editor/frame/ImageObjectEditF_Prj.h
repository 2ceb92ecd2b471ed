#pragma once
// The property dialog of an image object, also the frame's background ("Edit Background"): the
// image page above the media page.

#include "editor/frame/MediaObjectEditF_Prj.h"

class TEditImageObjForm;

class TImageObjectEditForm : public TMediaObjectEditForm {
 public:
  explicit TImageObjectEditForm(QWidget* parent = nullptr, TObjectFormHost host = {});

  void Load() override;
  void Save() override;
  void UpdateControls() override;
  void SaveToList(TPropValueList& list) override;

  TEditImageObjForm* ImagePage;

 protected:
  void showEvent(QShowEvent* event) override;
};
