// The frame-size list, the size fields and the inherit switch of both settings dialogs.
#include <gtest/gtest.h>

#include <string>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "editor/pages/GlobalDefaultsTable_VL.h"
#include "editor/pages/PrjSettingsTable_VL.h"
#include "model/GlobalDefaults_Prj.h"
#include "model/PrjDataSaved_Prj.h"

namespace vl::pages {
namespace {

// A project whose own frame size is width x height, over global defaults of 1024 x 768.
struct SizedProject {
  // The test builds a project over global defaults of 1024 x 768 and then gives the project its
  // own size. The defaults live in a file under a fresh temporary folder, so no run sees another
  // run's values.
  SizedProject(int width, int height)
      : defaults((test::MakeTempDir("defaults") / "GlobalDefaults.dat").string()) {
    defaults.ValueByName("FrameWidth")->SetInt(1024);
    defaults.ValueByName("FrameHeight")->SetInt(768);
    // Inherited project values are read through ParentList. defaults is declared before project,
    // so it is built first and destroyed last, and the pointer never outlives it.
    project.Settings->ParentList = &defaults;
    project.SetFrameWidth(width);
    project.SetFrameHeight(height);
  }
  TPropValueList& Settings() { return *project.Settings; }
  TGlobalPrjProperties defaults;
  TPrjDataSaved project;
};

// Items of the list as the steps show them: 0 Custom, 1 640 x 480, 2 800 x 600, 3 1024 x 768.
// Choosing a named item writes its size, while choosing Custom leaves the fields as they are.
TEST(FrameSizeTest, TheListFollowsTheFieldsAndWritesOnlyNamedSizes) {
  // Each step is a user action on a project of 800 x 600 that inherits nothing.
  struct Step {
    // The number after "type width " (11 characters) or "choose " (7 characters) is parsed with
    // stoi, as the loop's substr offsets expect.
    const char* action;  // "load", "type width <n>", "choose <item>"
    int item, width, height;
    bool inherit;
  };
  const Step steps[] = {
      {"load", 2, 800, 600, false},      {"type width 801", 0, 801, 600, false},
      {"choose 0", 0, 801, 600, false},  // "Custom" names no size
      {"choose 3", 3, 1024, 768, false}, {"choose 1", 1, 640, 480, false},
  };
  SizedProject sized(800, 600);
  TPrjSettingsTable table;
  int listShown = 0;
  // Counts how often the table asks for the list to be shown again; it is reset before each step,
  // and every step must fire it at least once.
  table.OnFrameSizeChanged = [&] { ++listShown; };
  for (const Step& step : steps) {
    const std::string action = step.action;
    listShown = 0;
    if (action == "load") table.Load(sized.Settings());
    if (action.starts_with("type width ")) {
      table.DataSet().Edit();
      // Typing 801 leaves 801 x 600, which no named item matches, so the list falls back to item
      // 0.
      table.DataSet().FieldByName("FrameWidth").SetAsInteger(std::stoi(action.substr(11)));
    }
    if (action.starts_with("choose ")) table.ChooseFrameSize(std::stoi(action.substr(7)));
    SCOPED_TRACE(action);
    EXPECT_EQ(table.FrameSizeItem(), step.item);
    EXPECT_EQ(table.Int("FrameWidth"), step.width);
    EXPECT_EQ(table.Int("FrameHeight"), step.height);
    EXPECT_EQ(table.Bool("InheritFrameSize"), step.inherit);
    EXPECT_GT(listShown, 0);
  }
}

// Typing a height and choosing a list item must each turn off the inherit switch, starting from a
// project whose switch is on.
TEST(FrameSizeTest, TypingOrChoosingASizeClearsTheInheritSwitch) {
  for (const char* action : {"type", "choose"}) {
    SCOPED_TRACE(action);
    SizedProject sized(800, 600);
    // Marking the project's value as inherited is what makes Load show the switch on.
    sized.Settings().ValueByName("InheritFrameSize")->SetInherited();
    TPrjSettingsTable table;
    table.Load(sized.Settings());
    ASSERT_TRUE(table.Bool("InheritFrameSize"));
    if (std::string(action) == "type") {
      table.DataSet().Edit();
      table.DataSet().FieldByName("FrameHeight").SetAsInteger(601);
    } else {
      table.ChooseFrameSize(3);
    }
    EXPECT_FALSE(table.Bool("InheritFrameSize"));
  }
}

// Turning the switch on in the project table copies the global 1024 x 768 at once, selects item 3
// and raises one message.
TEST(FrameSizeTest, TheProjectSwitchTakesTheGlobalSizeAtOnceAndOKLeavesNoOwnSize) {
  test::ScopedScriptedDialogs dialogs;
  // Queues the answer to the message the switch raises; the test expects exactly one message.
  dialogs->AnswerMessage(ModalResult::OK);
  SizedProject sized(640, 480);
  TPrjSettingsTable table;
  table.Load(sized.Settings());
  table.DataSet().Edit();
  table.DataSet().FieldByName("InheritFrameSize").SetAsBoolean(true);
  EXPECT_EQ(table.Int("FrameWidth"), 1024);
  EXPECT_EQ(table.Int("FrameHeight"), 768);
  EXPECT_EQ(table.FrameSizeItem(), 3);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find(
                "This will cause the 'frame size' to be inherited from the \"Defaults\" window"),
            std::string::npos);

  // After Save the project's width is marked inherited rather than stored, so the 1280 set next on
  // the defaults reaches the project through ParentList.
  table.Save();
  TPropValue* width = sized.Settings().ValueByName("FrameWidth");
  EXPECT_TRUE(width->IsInherited());
  EXPECT_EQ(width->GetInt(), 1024);
  // Later global changes reach the project.
  sized.defaults.ValueByName("FrameWidth")->SetInt(1280);
  EXPECT_EQ(sized.project.GetFrameWidth(), 1280);
}

// In the global table the switch falls back to the built-in 800 x 600 (item 2), not to the 1024 x
// 768 the defaults held.
TEST(FrameSizeTest, TheGlobalSwitchTakesTheBuiltInSize) {
  test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(ModalResult::OK);
  TGlobalPrjProperties defaults((test::MakeTempDir("defaults") / "GlobalDefaults.dat").string());
  defaults.ValueByName("FrameWidth")->SetInt(1024);
  defaults.ValueByName("FrameHeight")->SetInt(768);
  TGlobalDefaultsTable table;
  table.SetProperties(defaults);
  EXPECT_EQ(table.FrameSizeItem(), 3);
  table.MemTable().FieldByName("InheritFrameSize").SetAsBoolean(true);
  EXPECT_EQ(table.MemTable().FieldByName("FrameWidth").AsInteger(), 800);
  EXPECT_EQ(table.MemTable().FieldByName("FrameHeight").AsInteger(), 600);
  EXPECT_EQ(table.FrameSizeItem(), 2);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(
      dialogs->MessageTexts()[0].find("global project setting for 'frame size' to be set to the default"),
      std::string::npos);

  table.Save();
  EXPECT_TRUE(defaults.ValueByName("FrameWidth")->IsInherited());
  EXPECT_EQ(defaults.ValueByName("FrameWidth")->GetInt(), 800);
}

// A fresh defaults object shows the switch on. Choosing item 1 turns it off, and Save stores 640 x
// 480 with the switch off.
TEST(FrameSizeTest, AGlobalSizeOfItsOwnIsStoredWithTheSwitchOff) {
  TGlobalPrjProperties defaults((test::MakeTempDir("defaults") / "GlobalDefaults.dat").string());
  TGlobalDefaultsTable table;
  table.SetProperties(defaults);
  EXPECT_TRUE(table.MemTable().FieldByName("InheritFrameSize").AsBoolean());
  table.ChooseFrameSize(1);
  EXPECT_FALSE(table.MemTable().FieldByName("InheritFrameSize").AsBoolean());
  table.Save();
  EXPECT_FALSE(defaults.ValueByName("InheritFrameSize")->GetBool());
  EXPECT_EQ(defaults.ValueByName("FrameWidth")->GetInt(), 640);
  EXPECT_EQ(defaults.ValueByName("FrameHeight")->GetInt(), 480);
}

}  // namespace
}  // namespace vl::pages
