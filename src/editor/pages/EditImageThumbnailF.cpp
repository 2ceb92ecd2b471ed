/*
 * Builds the image form's transition controls in a grid inside SpecificGroupBox, each bound by
 * field name to the page's record buffer. The group and transition combos are lookup bindings fed
 * with the page's row lists. When the page reports new wipes through OnWipesChanged, the
 * transition combo's rows are replaced. The preview button shows only when a preview runner was
 * given, and its click hands the runner and the button text to the page.
 */
#include "editor/pages/EditImageThumbnailF.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/pages/PageBinders_VL.h"

TEditImageThumbnailForm::TEditImageThumbnailForm(std::unique_ptr<TImageThumbnailPage> page, bool inProject,
                                                 TTransitionPreviewRunner preview, QWidget* parent)
    : TEditThumbnailForm(std::move(page), inProject, parent), preview_(std::move(preview)) {
  setObjectName("EditImageThumbnailForm");
  TImageThumbnailPage& imagePage = ImagePage();
  vl::RecordBuffer& table = imagePage.Table();
  auto* panel = new QWidget(SpecificGroupBox);
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);

  auto* groupLabel = new QLabel("Transition &Group", panel);
  WipeGroupComboBox = new QComboBox(panel);
  WipeGroupComboBox->setObjectName("WipeGroupComboBox");
  WipeGroupComboBox->setMaxVisibleItems(10);
  groupLabel->setBuddy(WipeGroupComboBox);
  (new vl::LookupComboBinder(WipeGroupComboBox, &table, "WipeGroupIdx"))->SetRows(imagePage.WipeGroups());

  auto* wipeLabel = new QLabel("&Transition", panel);
  TransitionDBLookupComboBox = new QComboBox(panel);
  TransitionDBLookupComboBox->setObjectName("TransitionDBLookupComboBox");
  TransitionDBLookupComboBox->setMaxVisibleItems(10);
  wipeLabel->setBuddy(TransitionDBLookupComboBox);
  // Kept, unlike the group binder, because OnWipesChanged has to reset its rows later.
  wipesBinder_ = new vl::LookupComboBinder(TransitionDBLookupComboBox, &table, "WipeIdx");
  wipesBinder_->SetRows(imagePage.Wipes());
  // From now on the page calls into this form whenever its wipe list changes, and the combo is
  // refilled from Wipes().
  imagePage.OnWipesChanged = [this] { wipesBinder_->SetRows(ImagePage().Wipes()); };

  InheritWipeIdxDBCheckBox = new QCheckBox("Use the project's setting (inherit)", panel);
  InheritWipeIdxDBCheckBox->setObjectName("InheritWipeIdxDBCheckBox");
  new vl::CheckBoxBinder(InheritWipeIdxDBCheckBox, &table, "InheritWipeIdx");

  PreviewTransitionsButton = new QPushButton("Preview Transitions", panel);
  PreviewTransitionsButton->setObjectName("PreviewTransitionsButton");
  // An empty runner converts to false, which hides the button.
  PreviewTransitionsButton->setVisible(static_cast<bool>(preview_));
  connect(PreviewTransitionsButton, &QPushButton::clicked, this, [this] { PreviewTransitionsButtonClick(); });

  // Labels go in column 0 and controls in column 1, on rows 0 to 3; the check box and the button
  // have no label.
  grid->addWidget(groupLabel, 0, 0);
  grid->addWidget(WipeGroupComboBox, 0, 1);
  grid->addWidget(wipeLabel, 1, 0);
  grid->addWidget(TransitionDBLookupComboBox, 1, 1);
  grid->addWidget(InheritWipeIdxDBCheckBox, 2, 1);
  grid->addWidget(PreviewTransitionsButton, 3, 1, Qt::AlignLeft);
  SpecificLayout->addWidget(panel);
}

TImageThumbnailPage& TEditImageThumbnailForm::ImagePage() {
  // The constructor passes a TImageThumbnailPage to the base as the form's page, which makes this
  // downcast valid.
  return static_cast<TImageThumbnailPage&>(Page());
}

void TEditImageThumbnailForm::PreviewTransitionsButtonClick() {
  // The guard repeats the visibility rule, so a call made in code without a runner does nothing.
  if (preview_) ImagePage().PreviewTransitions(preview_, PreviewTransitionsButton->text().toStdString());
}
