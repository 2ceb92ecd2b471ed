// The wizard table: buttons, panels and caption for every step with and without tabs.
#include "editor/main/NewPrjWizSteps_VL.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "pool/kestroError.h"

namespace {

// One expected row: the zero-based step, tab mode, whether Prev and Next are enabled, and the
// exact window caption.
struct ViewCase {
  int index;
  bool showTabs;
  bool prev;
  bool next;
  const char* caption;
};

// gtest finds this overload by argument-dependent lookup and uses it to name a failing parameter;
// the step is printed one-based.
void PrintTo(const ViewCase& c, std::ostream* out) {
  *out << "step " << c.index + 1 << (c.showTabs ? " with tabs" : " embedded");
}

class WizardTable : public testing::TestWithParam<ViewCase> {};

// The view is built from the shared base caption and that step's own tab caption. The page control
// shows exactly when tabs are on, and the embed panel exactly when they are off.
TEST_P(WizardTable, ButtonsPanelsAndCaption) {
  const ViewCase& c = GetParam();
  const TWizardView view =
      WizardView(kWizardBaseCaption, c.index, kWizardStepCount, c.showTabs, WizardStep(c.index).TabCaption);
  EXPECT_EQ(view.PrevEnabled, c.prev);
  EXPECT_EQ(view.NextEnabled, c.next);
  EXPECT_EQ(view.PageControlVisible, c.showTabs);
  EXPECT_EQ(view.EmbedInPanelVisible, !c.showTabs);
  EXPECT_EQ(view.Caption, c.caption);
}

// Prev is disabled only on the first step and Next only on the last. With tabs the caption keeps
// the step number but drops its title.
INSTANTIATE_TEST_SUITE_P(
    Steps, WizardTable,
    testing::Values(ViewCase{0, false, false, true, "Create new project - Step #1: Add Files"},
                    ViewCase{1, false, true, true, "Create new project - Step #2: Welcome to slide"},
                    ViewCase{2, false, true, true, "Create new project - Step #3: Thumbnail Index"},
                    ViewCase{3, false, true, true, "Create new project - Step #4: Finish"},
                    ViewCase{4, false, true, false, "Create new project - Step #5: Auto Text"},
                    ViewCase{0, true, false, true, "Create new project - Step #1"},
                    ViewCase{4, true, true, false, "Create new project - Step #5"}),
    [](const testing::TestParamInfo<ViewCase>& info) {
      // Parameterised test names must be unique identifiers, so the one-based step and the mode
      // are joined, for example Step5Tabs.
      return "Step" + std::to_string(info.param.index + 1) + (info.param.showTabs ? "Tabs" : "Embedded");
    });

TEST(WizardSteps, AStepOutsideTheTableIsAProgramError) {
  // Both one below the first index and one past the last are refused with EProgError.
  for (int index : {-1, kWizardStepCount}) EXPECT_THROW(WizardStep(index), EProgError) << index;
}

}  // namespace
