#pragma once
// What the new-project wizard shows, without widgets: its five steps (tab caption, step frame, page
// text) and the state of its buttons and caption for a step, so the navigation rules can be checked
// as a table.

#include <string>

struct TWizardStep {
  const char* TabCaption;
  const char* FrameName;   // the step frame's component name
  const char* FrameClass;  // the step frame's class name
  const char* PageFile;    // the step's page text, a resource under ":/wizard/"
};

constexpr int kWizardStepCount = 5;

// Row index of the step table; any other index is a program error "Illegal value".
const TWizardStep& WizardStep(int index);

// The base caption the wizard is created with.
extern const char* const kWizardBaseCaption;

struct TWizardView {
  bool PageControlVisible;
  bool EmbedInPanelVisible;
  bool PrevEnabled;
  bool NextEnabled;
  std::string Caption;
};

// The wizard on page activeIndex of pageCount: with "Show tabs" on all tabs show and the caption is
// "<base> - Step #<n>"; with it off the current step sits in the embedding panel and the caption
// also names its tab: "<base> - Step #<n>: <tab caption>". Prev works after the first page, Next
// before the last.
TWizardView WizardView(const std::string& baseCaption, int activeIndex, int pageCount, bool showTabs,
                       const std::string& tabCaption);
