/*
 * Builds the wizard dialog with one tab sheet per step holding that step's frame, an embedding
 * panel used while tabs are hidden, and the navigation buttons. With "Show tabs" off, ShowStep
 * moves the current step's frame from its sheet into the panel. RestoreEmbedded moves it back
 * before another frame is embedded and when the dialog ends. PageControl's current index is the
 * step position in both modes, and View derives the buttons and caption from it, the check box and
 * the embedded tab caption.
 */
#include "editor/main/NewPrjWiz_VL.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/base/FormFactory_Prj.h"
#include "editor/main/NewPrjWizFrame_VL.h"

TNewPrjWizForm::TNewPrjWizForm(QWidget* parent) : QDialog(parent) {
  setObjectName("NewPrjWizForm");
  setWindowTitle(kWizardBaseCaption);
  resize(638, 503);
  auto* outer = new QVBoxLayout(this);

  EmbedInPanel = new QWidget(this);
  EmbedInPanel->setObjectName("EmbedInPanel");
  embedLayout_ = new QVBoxLayout(EmbedInPanel);
  embedLayout_->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(EmbedInPanel, 1);

  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  // Each frame is created on its own sheet, so the frame's parent widget later identifies the
  // sheet to return it to.
  for (int i = 0; i < kWizardStepCount; ++i) {
    auto* sheet = new QWidget(PageControl);
    sheet->setObjectName(QString("TabSheet%1").arg(i + 1));
    auto* sheetLayout = new QVBoxLayout(sheet);
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    frames_[i] = CreateWizardStepFrame(i, sheet);
    sheetLayout->addWidget(frames_[i]);
    PageControl->addTab(sheet, WizardStep(i).TabCaption);
  }
  outer->addWidget(PageControl, 1);

  auto* bottom = new QHBoxLayout();
  ShowTabsCheckBox = new QCheckBox("Show tabs", this);
  ShowTabsCheckBox->setObjectName("ShowTabsCheckBox");
  bottom->addWidget(ShowTabsCheckBox);
  bottom->addStretch(1);
  PrevButton = new QPushButton("<< &Prev", this);
  PrevButton->setObjectName("PrevButton");
  NextButton = new QPushButton("&Next >>", this);
  NextButton->setObjectName("NextButton");
  CloseButton = new QPushButton("&Close", this);
  CloseButton->setObjectName("CloseButton");
  FinishButton = new QPushButton("&Finish", this);
  FinishButton->setObjectName("FinishButton");
  FinishButton->setDefault(true);
  for (QPushButton* button : {PrevButton, NextButton, CloseButton, FinishButton}) bottom->addWidget(button);
  outer->addLayout(bottom);

  // The page texts first: a missing one fails the creation before anything is shown.
  for (int i = 0; i < kWizardStepCount; ++i) frames_[i]->SetPageText(LoadWizardPage(WizardStep(i).PageFile));
  // Read back from the title after it was set above, before UpdateButtons rewrites the title with
  // a step number.
  baseCaption_ = windowTitle().toStdString();

  connect(NextButton, &QPushButton::clicked, this, [this] { NextButtonClick(); });
  connect(PrevButton, &QPushButton::clicked, this, [this] { PrevButtonClick(); });
  connect(CloseButton, &QPushButton::clicked, this, [this] { reject(); });
  connect(FinishButton, &QPushButton::clicked, this, [this] {
    // With no finish handler assigned, the click does nothing and the dialog stays open.
    if (!NewProjectWizardFinish()) return;
    NewProjectWizardFinish()(*this);
    accept();
  });
  connect(ShowTabsCheckBox, &QCheckBox::clicked, this, [this] { ShowTabsCheckBoxClick(); });
  connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlChange(); });

  // The check box starts unchecked, so the tabs are hidden and step 1 is embedded; the caption
  // becomes "Create new project - Step #1: Add Files".
  UpdateButtons();
  ShowStep(FrameOfStep(0));
}

TNewProjectWizardFrame* TNewPrjWizForm::FrameOfStep(int index) const {
  WizardStep(index);  // the program error for an unknown step
  return frames_[static_cast<std::size_t>(index)];
}

TWizardView TNewPrjWizForm::View() const {
  return WizardView(baseCaption_, PageControl->currentIndex(), PageControl->count(),
                    ShowTabsCheckBox->isChecked(), embeddedTabCaption_);
}

void TNewPrjWizForm::RestoreEmbedded() {
  // Nothing to do when no frame is embedded, as in tab mode or before the first ShowStep.
  if (!embeddedFrom_ || !current_) return;
  current_->setParent(embeddedFrom_);
  // The sheet's layout held only this frame, so the frame fills its sheet again.
  embeddedFrom_->layout()->addWidget(current_);
  current_->show();
  embeddedFrom_ = nullptr;
}

void TNewPrjWizForm::ShowStep(TNewProjectWizardFrame* frame) {
  RestoreEmbedded();
  QWidget* sheet = frame->parentWidget();
  const bool showTabs = ShowTabsCheckBox->isChecked();
  // The tab text of the frame's sheet names the embedded step in the caption.
  if (!showTabs) embeddedTabCaption_ = PageControl->tabText(PageControl->indexOf(sheet)).toStdString();
  current_ = frame;
  if (!showTabs) {
    // The remembered sheet is what RestoreEmbedded returns the frame to; in tab mode it stays null
    // and the frame never leaves its sheet.
    embeddedFrom_ = sheet;
    frame->setParent(EmbedInPanel);
    embedLayout_->addWidget(frame);
    frame->show();
  }
  UpdateCaption();
}

void TNewPrjWizForm::UpdateCaption() {
  setWindowTitle(QString::fromStdString(View().Caption));
}

void TNewPrjWizForm::UpdateButtons() {
  const TWizardView view = View();
  // Hide before showing: with both shown for a moment the window would grow to hold both.
  if (view.PageControlVisible) {
    EmbedInPanel->setVisible(false);
    PageControl->setVisible(true);
  } else {
    PageControl->setVisible(false);
    EmbedInPanel->setVisible(true);
  }
  PrevButton->setEnabled(view.PrevEnabled);
  NextButton->setEnabled(view.NextEnabled);
  setWindowTitle(QString::fromStdString(view.Caption));
}

void TNewPrjWizForm::NextButtonClick() {
  // Next is enabled only before the last page, so next stays in range. ShowStep still sees the old
  // index, so its caption is interim; setCurrentIndex triggers PageControlChange, and
  // UpdateButtons then writes the final buttons and caption.
  const int next = PageControl->currentIndex() + 1;
  ShowStep(FrameOfStep(next));
  PageControl->setCurrentIndex(next);
  UpdateButtons();
}

void TNewPrjWizForm::PrevButtonClick() {
  const int previous = PageControl->currentIndex() - 1;
  ShowStep(FrameOfStep(previous));
  PageControl->setCurrentIndex(previous);
  UpdateButtons();
}

void TNewPrjWizForm::ShowTabsCheckBoxClick() {
  // UpdateButtons first swaps which of panel and tabs is visible; ShowStep then returns an
  // embedded frame to its sheet and, if tabs are now off, embeds current_ again.
  UpdateButtons();
  ShowStep(current_);
}

void TNewPrjWizForm::PageControlChange() {
  // A tab picked by hand is the current step, so hiding the tabs again embeds the page in sight.
  if (ShowTabsCheckBox->isChecked()) current_ = FrameOfStep(PageControl->currentIndex());
  UpdateButtons();
}

void TNewPrjWizForm::done(int result) {
  // Runs on accept and reject alike, so every frame is back on its tab sheet when the dialog
  // closes.
  RestoreEmbedded();
  QDialog::done(result);
}

std::function<void(TNewPrjWizForm&)>& NewProjectWizardFinish() {
  // A function-local static: one handler shared by every wizard, empty until assigned.
  static std::function<void(TNewPrjWizForm&)> finish;
  return finish;
}

void RegisterNewPrjWizForm() {
  // Later calls return here, so the class is registered with the factory only once.
  static bool registered = false;
  if (registered) return;
  registered = true;
  FormFactory().RegisterFormClass<TNewPrjWizForm>("TNewPrjWizForm");
}
