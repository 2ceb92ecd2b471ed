#pragma once
// The new-project wizard "Create new project": five explained steps shown one at a time in an
// embedding panel, or all at once as tabs with "Show tabs". It gathers no values itself; "&Finish"
// hands over to whoever fills NewProjectWizardFinish (the main data module), and does nothing while
// nobody has. Registered with the form factory as "TNewPrjWizForm" by RegisterNewPrjWizForm.

#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "editor/main/NewPrjWizSteps_VL.h"

class QCheckBox;
class QPushButton;
class QTabWidget;
class QVBoxLayout;
class TNewProjectWizardFrame;

class TNewPrjWizForm : public QDialog {
 public:
  // Loads every step's page text; raises when one cannot be read.
  explicit TNewPrjWizForm(QWidget* parent = nullptr);

  // The frame of step index (the step table's row); any other index is a program error.
  TNewProjectWizardFrame* FrameOfStep(int index) const;
  TNewProjectWizardFrame* CurrentFrame() const { return current_; }
  // Makes the frame the current step; with "Show tabs" off it moves into the embedding panel.
  void ShowStep(TNewProjectWizardFrame* frame);
  void UpdateButtons();
  void UpdateCaption();
  void NextButtonClick();
  void PrevButtonClick();

  QWidget* EmbedInPanel;
  QTabWidget* PageControl;
  QPushButton* PrevButton;
  QPushButton* NextButton;
  QPushButton* CloseButton;
  QPushButton* FinishButton;
  QCheckBox* ShowTabsCheckBox;

 protected:
  void done(int result) override;

 private:
  // Puts an embedded frame back on the tab sheet it came from.
  void RestoreEmbedded();
  TWizardView View() const;
  void ShowTabsCheckBoxClick();
  void PageControlChange();

  std::string baseCaption_;
  std::array<TNewProjectWizardFrame*, kWizardStepCount> frames_{};
  TNewProjectWizardFrame* current_ = nullptr;
  QWidget* embeddedFrom_ = nullptr;
  std::string embeddedTabCaption_;
  QVBoxLayout* embedLayout_ = nullptr;
};

// Called by "&Finish" with the wizard; the wizard closes with OK after it. Empty by default.
std::function<void(TNewPrjWizForm&)>& NewProjectWizardFinish();

// Registers TNewPrjWizForm with the form factory; safe to call more than once.
void RegisterNewPrjWizForm();
