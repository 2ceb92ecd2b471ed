#pragma once
// The reusable transition chooser: a list of transition groups, a list of the chosen group's entries
// (its transitions and its "random" and "next" entries) and the inherit switch. The form that embeds
// it binds the three controls to the fields WipeGroupIdx, WipeIdx and InheritWipeIdx of its own
// one-record table; the frame then keeps the entry list in step with the group and answers the
// user's choices:
// - a new group (chosen by the user or set by code, not while the table loads) sets the entry to 0,
//   also when the entry was NULL (it varied between selected items): the old index names nothing in
//   the new group;
// - a pick in either list clears the inherit switch, then tells the host (OnListClick);
// - checking the switch says what inheriting means (a message the user can silence) and shows the
//   values the edited item would inherit from the parent of ValueList.

#include <QFrame>
#include <functional>

#include "model/gfx/Utils_VL.h"

class QCheckBox;
class QComboBox;
class QLabel;
class TPropValueList;
namespace vl {
class RecordBuffer;
class RecordField;
}  // namespace vl

// Fills a lookup list with the rows in key order; a row's key is its item index (the table's keys
// must be 0..n-1, EAssertionFailed otherwise), so an integer-bound combo box shows the key.
void FillLookupCombo(QComboBox* combo, const TLookupTable& rows);

class TTransitionSelectFrame : public QFrame {
 public:
  explicit TTransitionSelectFrame(QWidget* parent = nullptr);
  ~TTransitionSelectFrame() override;

  // Fills the group list.
  void InitFrame();
  // Binds the lists and the switch, once, to the table's WipeGroupIdx, WipeIdx and InheritWipeIdx
  // (each must exist). The table is not owned.
  void Bind(vl::RecordBuffer* table);
  vl::RecordBuffer* Table() const { return table_; }

  // The property list of the edited item; the values it would inherit are its parent list's. Not owned.
  TPropValueList* ValueList = nullptr;
  // Called after a user's pick in either list (not while the table loads).
  std::function<void()> OnListClick;
  // Called after the user checked the switch and the inherited values were shown.
  std::function<void()> OnInheritChecked;

  QLabel* TransitionGroupLabel;
  QComboBox* TransitionGroupDBLookupComboBox;
  QLabel* TransitionLabel;
  QComboBox* TransitionDBLookupComboBox;
  QCheckBox* InheritTransitionDBCheckBox;
  TLookupTable TransitionGroupDataSet;
  TLookupTable WipesLookupDataSet;

 private:
  void FieldChanged(const vl::RecordField* field);
  void RefillWipes();
  void ListClicked();
  void InheritClicked();

  vl::RecordBuffer* table_ = nullptr;
  int subscription_ = 0;
  int shownGroup_ = -1;  // the group whose entries the entry list holds
};
