/*
 * Builds the anchors dialog over a TAnchorsEditor: for each side, a list of anchor objects and a
 * side check box, both tied to fields of the editor's record buffer. The check boxes are bound to
 * their fields directly; a list writes its field only when the user picks an entry, and every
 * field change redraws all lists and enables the check boxes. Load must run before the dialog is
 * shown, since it fills the lists from the editor's lookup. OK applies the editor once and records
 * whether the object's anchors changed.
 */
#include "editor/frame/AnchorsEditF_Prj.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "model/VLObject_VL.h"
#include "platform/widgets/RecordBinders.h"
#include "pool/DialogService.h"
#include "pool/kestroStrings.h"

namespace {

// A snapshot of an object's four anchor objects and four side flags, compared by pointer and
// value, so accept can tell whether Apply changed anything.
struct TAnchorState {
  TVLObject* anchors[4];
  bool flags[4];
  bool operator==(const TAnchorState&) const = default;
};

TAnchorState StateOf(TVLObject& o) {
  return {{o.AnchorTopObject, o.AnchorBottomObject, o.AnchorLeftObject, o.AnchorRightObject},
          {o.GetAnchorTopToBottomSide(), o.GetAnchorBottomToTopSide(), o.GetAnchorLeftToRightSide(),
           o.GetAnchorRightToLeftSide()}};
}

}  // namespace

TEditAnchorsForm::TEditAnchorsForm(QWidget* parent) : TksEditPopup(parent) {
  setObjectName("EditAnchorsForm");
  auto* layout = new QVBoxLayout(EditPanel);
  auto* form = new QFormLayout();
  layout->addLayout(form);
  // Each side's check box names the side of the anchor object it ties to.
  const char* comboCaptions[] = {"Anchor Top to Object", "Anchor Bottom to Object", "Anchor Left to Object",
                                 "Anchor Right to Object"};
  // Both caption arrays are indexed by the Side value itself, so their order must follow those
  // values.
  const char* boxCaptions[] = {"Bottom Side of Anchor Object", "Top Side of Anchor Object",
                               "Right Side of Anchor Object", "Left Side of Anchor Object"};
  for (TAnchorsEditor::Side side : TAnchorsEditor::kSides) {
    auto* combo = new QComboBox(EditPanel);
    combo->setObjectName(TAnchorsEditor::IdField(side));
    auto* box = new QCheckBox(boxCaptions[side], EditPanel);
    box->setObjectName(TAnchorsEditor::FlagField(side));
    new vl::CheckBoxBinder(box, &editor_.DataSet(), TAnchorsEditor::FlagField(side));
    form->addRow(comboCaptions[side], combo);
    form->addRow(QString(), box);
    combos_[side] = combo;
    boxes_[side] = box;
    // The chosen item's data is the lookup row's Idx, which becomes the side's id field.
    connect(combo, &QComboBox::activated, this, [this, side, combo](int index) {
      vl::RecordBuffer& data = editor_.DataSet();
      data.Edit();
      data.FieldByName(TAnchorsEditor::IdField(side)).SetAsInteger(combo->itemData(index).toInt());
    });
  }
  ClearAllButton = new QPushButton("Clear All", EditPanel);
  ClearAllButton->setObjectName("Button1");
  layout->addWidget(ClearAllButton, 0, Qt::AlignLeft);
  layout->addStretch(1);
  connect(ClearAllButton, &QPushButton::clicked, this, [this] { ClearAllButtonClick(); });
  // Any field change, such as Clear All, redraws every side's list and check box.
  subscription_ = editor_.DataSet().Subscribe([this](const vl::RecordField*) {
    ShowIds();
    UpdateSideBoxes();
  });
}

TEditAnchorsForm::~TEditAnchorsForm() {
  // Without this the buffer would call a handler that still points at this destroyed form.
  editor_.DataSet().Unsubscribe(subscription_);
}

void TEditAnchorsForm::Load(TVLObject& object) {
  editor_.Load(object);
  for (QComboBox* combo : combos_) {
    // The blocker keeps clearing and refilling from firing the list's signals.
    const QSignalBlocker block(combo);
    combo->clear();
    for (const TLookupRow& row : editor_.Lookup()) combo->addItem(vl::ToDisplayQString(row.Text), row.Idx);
  }
  editor_.DataSet().Edit();
  editor_.DataSet().Refresh();
}

bool TEditAnchorsForm::Execute(TVLObject& object) {
  Load(object);
  return exec() == QDialog::Accepted;
}

void TEditAnchorsForm::ShowIds() {
  for (TAnchorsEditor::Side side : TAnchorsEditor::kSides) {
    const QSignalBlocker block(combos_[side]);
    const int id = editor_.DataSet().FieldByName(TAnchorsEditor::IdField(side)).AsInteger();
    // An id with no matching item gives index -1, which leaves the list with no selection.
    combos_[side]->setCurrentIndex(combos_[side]->findData(id));
  }
}

void TEditAnchorsForm::UpdateSideBoxes() {
  for (TAnchorsEditor::Side side : TAnchorsEditor::kSides)
    boxes_[side]->setEnabled(editor_.FlagEnabled(side));
}

void TEditAnchorsForm::ClearAllButtonClick() {
  editor_.ClearAll();
  editor_.DataSet().Edit();
}

void TEditAnchorsForm::accept() {
  // applied_ stops a second accept from applying again; without a loaded object nothing is
  // applied.
  if (!applied_ && editor_.Object() != nullptr) {
    applied_ = true;
    const TAnchorState before = StateOf(*editor_.Object());
    const std::string refused = editor_.Apply();
    changed_ = !(StateOf(*editor_.Object()) == before);
    // An anchor is no stored value of its own until the frame is saved: the project learns here.
    if (changed_) editor_.Object()->Props.SetModified(true);
    // A refusal only warns: the dialog still closes as accepted, keeping the anchors that were
    // stored.
    if (!refused.empty()) vl::ShowMessage(vl::MsgKind::Warning, refused, vl::mbOK);
  }
  TksEditPopup::accept();
}
