#pragma once
// The property dialog of a media object: the media page embedded into the object dialog. The object
// keeps its values until OK or "&Preview" has the page write them; Cancel puts back every value from
// before the dialog, and OK saves once (the object dialog's session).

#include "editor/frame/ObjectEditF_Prj.h"

class TEditMediaObjForm;
class TPropValueList;

class TMediaObjectEditForm : public TObjectEditForm {
 public:
  explicit TMediaObjectEditForm(QWidget* parent = nullptr, TObjectFormHost host = {});

  // The object must be a media object (EAssertionFailed).
  void Load() override;
  void Save() override;
  void UpdateControls() override;
  // The page's values into list.
  virtual void SaveToList(TPropValueList& list);

  TEditMediaObjForm* MediaPage;
};
