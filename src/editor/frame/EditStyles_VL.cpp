/*
 * A widget that edits one element kind's style at a time through a TStylesEditor. The element
 * combo selects the kind, ShowStyle copies that style into the controls, and the font button, wipe
 * combo and revert button write through the editor and then redisplay. Until SetStyles has given
 * the editor a set, ShowStyle does nothing and wipe changes are ignored. The showing_ flag keeps
 * the wipe combo's own change signal, raised while ShowStyle fills it, from being taken as a user
 * edit.
 */
#include "editor/frame/EditStyles_VL.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "pool/DialogService.h"
#include "pool/FlagScope.h"
#include "pool/kestroStrings.h"

TEditStylesForm::TEditStylesForm(QWidget* parent) : QWidget(parent) {
  setObjectName("EditStylesForm");
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  EditStylesPanel = new QGroupBox("Element styles", this);
  EditStylesPanel->setObjectName("EditStylesPanel");
  outer->addWidget(EditStylesPanel);

  auto* layout = new QVBoxLayout(EditStylesPanel);
  auto* typeRow = new QHBoxLayout();
  typeRow->addWidget(new QLabel("Element:", EditStylesPanel));
  ElementTypeComboBox = new QComboBox(EditStylesPanel);
  ElementTypeComboBox->setObjectName("ElementTypeComboBox");
  ElementTypeComboBox->addItems({"Headline", "Maintext", "Footer"});
  typeRow->addWidget(ElementTypeComboBox, 1);
  layout->addLayout(typeRow);

  ElementGroupBox = new QGroupBox(EditStylesPanel);
  ElementGroupBox->setObjectName("ElementGroupBox");
  auto* group = new QVBoxLayout(ElementGroupBox);
  SetFontButton = new QPushButton("Set font", ElementGroupBox);
  SetFontButton->setObjectName("SetFontButton");
  group->addWidget(SetFontButton);
  group->addWidget(new QLabel("Display effect:", ElementGroupBox));
  WipeComboBox = new QComboBox(ElementGroupBox);
  WipeComboBox->setObjectName("WipeComboBox");
  WipeComboBox->addItems({"<none (paint immediately)>", "Row wipe ", "Row wipe (small)", "Blinds wipe",
                          "Blinds wipe (small)", "Plait wipe", "Plait wipe (small)", "Mosaic wipe",
                          "Mosaic wipe (small)"});
  group->addWidget(WipeComboBox);
  InheritsCheckBox = new QCheckBox("Inherits.", ElementGroupBox);
  InheritsCheckBox->setObjectName("InheritsCheckBox");
  // The check box only reports whether the style inherits; leaving inheritance is done through the
  // font or wipe, returning to it through RevertButton.
  InheritsCheckBox->setEnabled(false);
  group->addWidget(InheritsCheckBox);
  RevertButton = new QPushButton("Revert to inherited", ElementGroupBox);
  RevertButton->setObjectName("RevertButton");
  group->addWidget(RevertButton);
  layout->addWidget(ElementGroupBox);

  connect(ElementTypeComboBox, &QComboBox::currentIndexChanged, this,
          [this] { ElementTypeComboBoxChange(); });
  connect(WipeComboBox, &QComboBox::currentIndexChanged, this, [this] { WipeComboBoxChange(); });
  connect(SetFontButton, &QPushButton::clicked, this, [this] { SetFontButtonClick(); });
  connect(RevertButton, &QPushButton::clicked, this, [this] { RevertButtonClick(); });
}

void TEditStylesForm::SetStyles(TElementStyles* styles) {
  editor_.SetStyles(styles);
  // The blocker stops setCurrentIndex from firing the change handler, so the handler runs exactly
  // once below, even when the index was already 0 and no signal would have come.
  const QSignalBlocker blocker(ElementTypeComboBox);
  ElementTypeComboBox->setCurrentIndex(0);
  ElementTypeComboBoxChange();
}

void TEditStylesForm::ElementTypeComboBoxChange() {
  if (ElementTypeComboBox->currentIndex() < 0) return;
  ElementGroupBox->setTitle(ElementTypeComboBox->currentText());
  // The combo's rows 0 to 2 map to kinds 1 to 3, so Footer at row 2 selects kind 3.
  editor_.SelectKind(ElementTypeComboBox->currentIndex() + 1);
  ShowStyle();
}

void TEditStylesForm::ShowStyle() {
  if (editor_.StyleSet() == nullptr) return;
  // showing_ is held set while the controls are filled, so the currentIndexChanged that
  // setCurrentIndex emits on the wipe combo is ignored by WipeComboBoxChange.
  vl::FlagScope scope(showing_);
  const bool inherits = editor_.Inherits();
  InheritsCheckBox->setChecked(inherits);
  WipeComboBox->setCurrentIndex(editor_.CurrentStyle().WipeIdx);
  RevertButton->setEnabled(!inherits);
}

void TEditStylesForm::SetFontButtonClick() {
  const TElementStyle& style = editor_.CurrentStyle();
  const TFontStyles& was = style.FontStyle;
  vl::FontChoice start{style.FontName, style.FontSize, was.Bold, was.Italic, was.Underline, was.StrikeOut};
  // A style's text colour is chosen with its font, as a text object's is.
  start.color = style.FontColor;
  const std::optional<vl::FontChoice> chosen = vl::Dialogs().PickFont(start);
  // A cancelled font dialog leaves the style untouched.
  if (!chosen) return;
  TFontStyles styles{chosen->bold, chosen->italic, chosen->underline, chosen->strikeOut};
  // Only the low 24 bits of a picked colour are kept, so 0xFF336699 becomes 0x336699; when the
  // dialog returns no colour, the style's own colour stays.
  const int color = chosen->color ? *chosen->color & 0xFFFFFF : style.FontColor;
  editor_.SetFont(chosen->family, color, chosen->pointSize, styles);
  ShowStyle();
}

void TEditStylesForm::WipeComboBoxChange() {
  // Ignores changes made by ShowStyle, changes before a style set exists, and the -1 index the
  // combo reports when it has no current row.
  if (showing_ || editor_.StyleSet() == nullptr || WipeComboBox->currentIndex() < 0) return;
  editor_.SetWipeIdx(WipeComboBox->currentIndex());
  ShowStyle();
}

void TEditStylesForm::RevertButtonClick() {
  // Reverting discards the kind's own style, so it asks first; any answer but OK leaves the style
  // as it is.
  if (vl::ShowMessage(vl::MsgKind::Confirmation,
                      "This will delete the current style and inherit the style. Continue?",
                      vl::mbOK | vl::mbCancel) != vl::ModalResult::OK)
    return;
  editor_.RevertToInherited();
  ShowStyle();
}
