#pragma once
// The anchors dialog of one frame object: a thin widget over TAnchorsEditor. The caller sets the
// caption. OK writes the anchors once; a choice that would make the anchors go round in a circle is
// not stored and the user is told which sides kept their anchor.

#include "editor/frame/AnchorsEditor_VL.h"
#include "platform/widgets/kestroEditPopup.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TEditAnchorsForm : public TksEditPopup {
 public:
  explicit TEditAnchorsForm(QWidget* parent = nullptr);
  ~TEditAnchorsForm() override;

  // Loads the object and shows the dialog modally; true when it closed with OK.
  bool Execute(TVLObject& object);
  // Fills the lists and the controls from the object without showing the dialog.
  void Load(TVLObject& object);
  // After OK: whether an anchor or a side flag of the object changed.
  bool Changed() const { return changed_; }

  void accept() override;
  void ClearAllButtonClick();
  void UpdateSideBoxes();

  TAnchorsEditor& Editor() { return editor_; }
  QComboBox* AnchorCombo(TAnchorsEditor::Side side) const { return combos_[side]; }
  QCheckBox* SideBox(TAnchorsEditor::Side side) const { return boxes_[side]; }
  QPushButton* ClearAllButton;

 private:
  void ShowIds();

  TAnchorsEditor editor_;
  QComboBox* combos_[4] = {};
  QCheckBox* boxes_[4] = {};
  int subscription_ = 0;
  bool applied_ = false;
  bool changed_ = false;
};
