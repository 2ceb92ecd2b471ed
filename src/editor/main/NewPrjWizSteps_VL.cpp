/*
 * Holds the wizard's fixed table of steps and two pure functions over it: one returns the table
 * row for a step index, and one derives the view state for a page position (which of panel and
 * tabs shows, Prev and Next enabling, and the caption). The form in NewPrjWiz_VL.cpp reads both.
 */
#include "editor/main/NewPrjWizSteps_VL.h"

#include "pool/kestroError.h"

namespace {
// The steps in the order of the wizard's pages; "Auto Text" comes after "Finish" as it always has.
const TWizardStep kSteps[kWizardStepCount] = {
    {"Add Files", "AddGroupsFrame", "TNewProjectWizardAddGroupsFrame", "Step2.1.html"},
    {"Welcome to slide", "AddFragmentsFrame", "TNewProjectWizardAddFragmentsFrame", "Step2.2.html"},
    {"Thumbnail Index", "AddFilesFrame", "TNewProjectWizardAddFilesFrame", "Step2.3.html"},
    {"Finish", "FinalStepFrame", "TNewProjectWizardFinalStepFrame", "Step2.5.html"},
    {"Auto Text", "AutoTextFrame", "TNewProjectWizardFrame1", "Step2.4.html"},
};
}  // namespace

const char* const kWizardBaseCaption = "Create new project";

const TWizardStep& WizardStep(int index) {
  // An index outside 0..4 reports the program error here, before the array is indexed.
  if (index < 0 || index >= kWizardStepCount)
    ksError().ProgError("Illegal value", ksError().QualifiedName("TNewPrjWizForm", "565646"));
  return kSteps[index];
}

TWizardView WizardView(const std::string& baseCaption, int activeIndex, int pageCount, bool showTabs,
                       const std::string& tabCaption) {
  TWizardView view;
  view.PageControlVisible = showTabs;
  view.EmbedInPanelVisible = !showTabs;
  // Example: activeIndex 2 of 5 pages enables both Prev and Next and gives "Step #3"; activeIndex
  // 4 disables Next, and activeIndex 0 disables Prev.
  view.PrevEnabled = activeIndex > 0;
  view.NextEnabled = activeIndex < pageCount - 1;
  view.Caption = baseCaption + " - Step #" + std::to_string(activeIndex + 1);
  if (!showTabs) view.Caption += ": " + tabCaption;
  return view;
}
