/*
 * Implements the transition chooser frame. Bind subscribes to the table, so every field change
 * passes through FieldChanged, which refills the entry list for the group and, outside loading,
 * resets the entry. RefillWipes rebuilds the entry combo only when the group differs from
 * shownGroup_, then shows the current WipeIdx. The click handlers run after the binders have
 * written the fields, adjust the inherit state, and then call the host's callbacks.
 */
#include "editor/frame/TransitionSelectFr_Prj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <algorithm>

#include "editor/base/MsgDlg_Prj.h"
#include "model/PropValueList.h"
#include "model/transitions/WipeGroups_Prj.h"
#include "platform/widgets/RecordBinders.h"
#include "pool/Assert.h"
#include "pool/RecordBuffer.h"

namespace {

// The message around the name of what is inherited.
constexpr const char* kInheritBefore = "This will cause the ";
constexpr const char* kInheritAfter =
    " to be inherited from the project's setting. If you then later on, change the inherited value in "
    "\"Edit Projects Settings\" (\"Project\" menu, \"Edit Settings\"), then the slide's value will "
    "automatically be the same value";

// Joins the two fixed parts around what, e.g. "'Transition'".
std::string InheritMessage(const std::string& what) {
  std::string text = kInheritBefore;
  text.append(what).append(kInheritAfter);
  return text;
}

// Shows an integer field's key as the item with that index (none for NULL or an unknown key).
void ShowKey(QComboBox* combo, const vl::RecordField* field) {
  QSignalBlocker block(combo);
  // A missing or NULL field gives -1, which selects no item; the blocker keeps this display change
  // from emitting signals.
  const int key = field == nullptr || field->IsNull() ? -1 : field->AsInteger();
  combo->setCurrentIndex(key >= 0 && key < combo->count() ? key : -1);
}

}  // namespace

void FillLookupCombo(QComboBox* combo, const TLookupTable& rows) {
  // Sorts a copy, so the caller's rows keep their order. The check allows any input order but
  // needs keys 0..n-1: keys 2,0,1 pass, keys 0,2 fail at index 1.
  TLookupTable sorted = rows;
  std::sort(sorted.begin(), sorted.end(),
            [](const TLookupRow& a, const TLookupRow& b) { return a.Idx < b.Idx; });
  for (size_t i = 0; i < sorted.size(); ++i)
    VL_ASSERT(sorted[i].Idx == static_cast<int>(i), "Lookup keys must run from 0 without gaps");
  QSignalBlocker block(combo);
  combo->clear();
  for (const TLookupRow& row : sorted) combo->addItem(QString::fromStdString(row.Text), row.Idx);
  combo->setMaxVisibleItems(10);
}

TTransitionSelectFrame::TTransitionSelectFrame(QWidget* parent) : QFrame(parent) {
  setObjectName("TransitionSelectFrame");
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  TransitionGroupLabel = new QLabel("Transition &Group", this);
  TransitionGroupDBLookupComboBox = new QComboBox(this);
  TransitionGroupDBLookupComboBox->setObjectName("TransitionGroupDBLookupComboBox");
  TransitionGroupLabel->setBuddy(TransitionGroupDBLookupComboBox);
  TransitionLabel = new QLabel("&Transition", this);
  TransitionDBLookupComboBox = new QComboBox(this);
  TransitionDBLookupComboBox->setObjectName("TransitionDBLookupComboBox");
  TransitionLabel->setBuddy(TransitionDBLookupComboBox);
  InheritTransitionDBCheckBox = new QCheckBox("Use the project's setting (inherit)", this);
  InheritTransitionDBCheckBox->setObjectName("InheritTransitionDBCheckBox");
  grid->addWidget(TransitionGroupLabel, 0, 0);
  grid->addWidget(TransitionGroupDBLookupComboBox, 0, 1);
  grid->addWidget(TransitionLabel, 1, 0);
  grid->addWidget(TransitionDBLookupComboBox, 1, 1);
  grid->addWidget(InheritTransitionDBCheckBox, 2, 0, 1, 2);
  grid->setColumnStretch(1, 1);
}

TTransitionSelectFrame::~TTransitionSelectFrame() {
  // Unsubscribes only while the table exists; the table's drop callback clears table_ if the table
  // goes first.
  if (table_) table_->Unsubscribe(subscription_);
}

void TTransitionSelectFrame::InitFrame() {
  TVLUtils::FillWipeGroupLookup(TransitionGroupDataSet);
  FillLookupCombo(TransitionGroupDBLookupComboBox, TransitionGroupDataSet);
  // Before Bind, table_ is null, so only the group items are filled.
  if (table_) ShowKey(TransitionGroupDBLookupComboBox, table_->FindField("WipeGroupIdx"));
}

void TTransitionSelectFrame::Bind(vl::RecordBuffer* table) {
  VL_ASSERT(table_ == nullptr, "The transition chooser is bound already");
  VL_ASSERT(table != nullptr, "The transition chooser needs a table");
  // Looked up before the frame subscribes, per the rule that each of the three fields must exist.
  table->FieldByName("WipeGroupIdx");
  table->FieldByName("WipeIdx");
  table->FieldByName("InheritWipeIdx");
  table_ = table;
  // The entry list is refilled before the bound lists show the new values.
  subscription_ = table->Subscribe([this](const vl::RecordField* field) { FieldChanged(field); },
                                   [this] { table_ = nullptr; });
  // Fills the entry list for the table's current group before the binders attach.
  RefillWipes();
  new vl::ComboBoxBinder(TransitionGroupDBLookupComboBox, table, "WipeGroupIdx");
  new vl::ComboBoxBinder(TransitionDBLookupComboBox, table, "WipeIdx");
  new vl::CheckBoxBinder(InheritTransitionDBCheckBox, table, "InheritWipeIdx");
  // Connected after the binders, so the fields hold the user's choice when these run.
  connect(TransitionGroupDBLookupComboBox, &QComboBox::activated, this, [this] { ListClicked(); });
  connect(TransitionDBLookupComboBox, &QComboBox::activated, this, [this] { ListClicked(); });
  connect(InheritTransitionDBCheckBox, &QCheckBox::clicked, this, [this] { InheritClicked(); });
}

void TTransitionSelectFrame::FieldChanged(const vl::RecordField* field) {
  // Only a group change, or a null field, goes on; changes to the other fields are ignored.
  if (field != nullptr && field->Name() != "WipeGroupIdx") return;
  RefillWipes();
  // A null field or a loading table only refills the list; the entry reset below runs only for a
  // group change outside loading.
  if (field == nullptr || table_->Loading) return;
  // A new group: its first entry, whatever the entry was (NULL included). Through -1, so that the
  // entry changes (and is heard) also when it was 0 already.
  table_->Edit();
  vl::RecordField& wipe = table_->FieldByName("WipeIdx");
  wipe.SetAsInteger(-1);
  wipe.SetAsInteger(0);
}

void TTransitionSelectFrame::RefillWipes() {
  const vl::RecordField& group = table_->FieldByName("WipeGroupIdx");
  const int g = group.IsNull() ? -1 : group.AsInteger();
  // The same group keeps its list; -1 stands for a NULL group, which keeps the initially empty
  // list.
  if (g != shownGroup_) {
    // A group read from a file may name none: its list stays empty.
    WipesLookupDataSet.clear();
    // E.g. a group index of GetGroupCount() or more leaves the list empty.
    if (g >= 0 && g < TWipeGroups::GetGroupCount()) TVLUtils::FillWipeLookup(g, WipesLookupDataSet);
    FillLookupCombo(TransitionDBLookupComboBox, WipesLookupDataSet);
    shownGroup_ = g;
  }
  // The entry is always re-shown, since WipeIdx may change while the group does not.
  ShowKey(TransitionDBLookupComboBox, table_->FindField("WipeIdx"));
}

void TTransitionSelectFrame::ListClicked() {
  if (!table_ || table_->Loading) return;
  table_->Edit();
  // Both the control and its field are cleared, so either kind of pick leaves inheriting off.
  InheritTransitionDBCheckBox->setChecked(false);
  table_->FieldByName("InheritWipeIdx").SetAsBoolean(false);
  if (OnListClick) OnListClick();
}

void TTransitionSelectFrame::InheritClicked() {
  if (!table_ || table_->Loading) return;
  // Unchecking does nothing more than what the binder already wrote.
  if (!InheritTransitionDBCheckBox->isChecked()) return;
  {
    // The group written under this scope is meant to keep the inherited entry; FieldChanged skips
    // its reset to 0 while the table is loading.
    vl::LoadingScope loading(*table_);
    PrjMsgViewer().Info(InheritMessage("'Transition'"), true);
    // Only an item with a parent list has values to inherit; otherwise the fields keep their
    // values.
    if (ValueList && ValueList->ParentList) {
      // Reads the parent's values of both properties, as the edited item would inherit them.
      const int group = ValueList->ValueByName("WipeGroupIdx")->ParentValue()->GetInt();
      const int wipe = ValueList->ValueByName("WipeIdx")->ParentValue()->GetInt();
      table_->Edit();
      table_->FieldByName("WipeGroupIdx").SetAsInteger(group);
      table_->FieldByName("WipeIdx").SetAsInteger(wipe);
    }
  }
  // Runs after the scope ends, whether or not values were copied.
  if (OnInheritChecked) OnInheritChecked();
}
