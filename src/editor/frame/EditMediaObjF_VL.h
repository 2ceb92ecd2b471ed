#pragma once
// The media object page: the layout settings every media object of a frame shares (background box,
// alignment, automatic size, the object's transition), edited in a one-record table. Object dialogs
// and the index slide page embed its MainPanel, load it for one object and call SaveToOwnList when
// the values are to go into the object (OK, or a dialog's preview): until then the object is not
// touched.

#include <QWidget>

#include "model/gfx/Utils_VL.h"
#include "pool/RecordBuffer.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TksDBColor;
class TPropValueList;
class TTransitionSelectFrame;
class TVLMediaObject;

class TEditMediaObjForm : public QWidget {
 public:
  explicit TEditMediaObjForm(QWidget* parent = nullptr);
  ~TEditMediaObjForm() override;

  void LoadFromObject(TVLMediaObject& object);
  // Loads the table from values, which must be a media object's list (kept, not owned).
  void LoadFromList(TPropValueList& values);
  // The table from ValueList; a page is loaded once (EAssertionFailed otherwise).
  void LoadTable();
  // The reference label and the enabled states; hosts call it after loading (EAssertionFailed before).
  void ShowReference();
  void UpdateEnabledStates();

  // The fields into values (NULL fields leave their properties alone).
  virtual void SaveToList(TPropValueList& values);
  // SaveToList(ValueList).
  void SaveToOwnList();

  TVLMediaObject* MediaObject = nullptr;
  TPropValueList* ValueList = nullptr;
  vl::RecordBuffer DataSet;
  TLookupTable PlacesLookup;
  TLookupTable AlignmentsLookup;

  QFrame* MainPanel;
  QFrame* BackgroundPanel;
  QFrame* AlignPanel;
  QFrame* TransitionPanel;
  QCheckBox* TransparentDBCheckBox;
  QCheckBox* SolidBkgDBCheckBox;
  QLabel* BackgroundColorLabel;
  TksDBColor* BackgroundColorDBColor;
  QComboBox* PlaceDBLookupComboBox;
  QComboBox* AlignmentDBLookupComboBox;
  QCheckBox* AutoSizeHorzDBCheckBox;
  QCheckBox* AutoSizeVerticalDBCheckBox;
  QLabel* TransitionLabel;
  TTransitionSelectFrame* TransitionSelectFrame;
  QLabel* RefLabel;
  QPushButton* PreviewTransitionsButton;

 private:
  bool loaded_ = false;
};
