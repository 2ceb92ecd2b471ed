// The transition chooser on a one-record table: the entry list follows the group, a new group
// starts at its first entry, a pick clears the inherit switch, and the switch shows inherited values.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>

#include "ScriptedDialogService.h"
#include "editor/frame/TransitionSelectFr_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PropValueList.h"
#include "model/transitions/WipeGroups_Prj.h"
#include "pool/RecordBuffer.h"

namespace {

// The table holds the three fields the chooser is bound to. InitFrame fills the lists before Bind
// links them to the table, and clicks counts OnListClick calls.
struct ChooserFixture : ::testing::Test {
  vl::RecordBuffer table;
  TTransitionSelectFrame frame;
  int clicks = 0;

  void SetUp() override {
    table.AddField("WipeGroupIdx", vl::FieldType::Integer);
    table.AddField("WipeIdx", vl::FieldType::Integer);
    table.AddField("InheritWipeIdx", vl::FieldType::Boolean);
    frame.InitFrame();
    frame.Bind(&table);
    frame.OnListClick = [this] { ++clicks; };
  }
  // Writes the fields as a page loads them: without its change handling.
  void Load(std::optional<int> group, std::optional<int> wipe, bool inherit) {
    // Writes under a LoadingScope skip the chooser's change handling, as a page load does. An
    // empty optional leaves that field untouched.
    vl::LoadingScope loading(table);
    table.Edit();
    if (group) table.FieldByName("WipeGroupIdx").SetAsInteger(*group);
    if (wipe) table.FieldByName("WipeIdx").SetAsInteger(*wipe);
    table.FieldByName("InheritWipeIdx").SetAsBoolean(inherit);
  }
  void Pick(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }
  int Wipe() { return table.FieldByName("WipeIdx").AsInteger(); }
};

TEST_F(ChooserFixture, TheGroupListHoldsEveryGroupAndTheEntryListTheLoadedGroupsEntries) {
  // The group list holds every group. Loading group 1 with entry 3 fills the entry list with group
  // 1's entries and selects 3, without rewriting WipeIdx or calling OnListClick.
  EXPECT_EQ(frame.TransitionGroupDBLookupComboBox->count(), TWipeGroups::GetGroupCount());
  EXPECT_EQ(frame.TransitionGroupDBLookupComboBox->itemText(0),
            QString::fromStdString(TWipeGroups::GetGroupName(0)));
  Load(1, 3, false);
  EXPECT_EQ(frame.TransitionDBLookupComboBox->count(), TWipeGroups::GetEntryCount(1));
  EXPECT_EQ(frame.TransitionDBLookupComboBox->currentIndex(), 3);
  EXPECT_EQ(Wipe(), 3);  // loading keeps the stored entry
  EXPECT_EQ(clicks, 0);
}

TEST_F(ChooserFixture, ANewGroupStartsAtItsFirstEntryAlsoWhenTheEntryVaried) {
  struct Case {
    const char* what;
    std::optional<int> loadedWipe;
  };
  const Case cases[] = {{"an entry", 4}, {"a varying entry (NULL)", std::nullopt}, {"entry 0", 0}};
  for (const Case& c : cases) {
    // Loads group 1, then sets or clears WipeIdx under a second scope, so the pick starts from 4,
    // from null or from 0.
    Load(1, std::nullopt, false);
    {
      vl::LoadingScope loading(table);
      if (c.loadedWipe)
        table.FieldByName("WipeIdx").SetAsInteger(*c.loadedWipe);
      else
        table.FieldByName("WipeIdx").Clear();
    }
    int wipeChanges = 0;
    // Counts change events for WipeIdx only.
    table.OnFieldChange = [&](vl::RecordField& f) { wipeChanges += f.Name() == "WipeIdx"; };
    Pick(frame.TransitionGroupDBLookupComboBox, 2);
    EXPECT_FALSE(table.FieldByName("WipeIdx").IsNull()) << c.what;
    EXPECT_EQ(Wipe(), 0) << c.what;
    // A group pick writes entry 0 and reports the change, even when the field already held 0.
    EXPECT_GT(wipeChanges, 0) << c.what;  // heard even when it was 0 already
    EXPECT_EQ(frame.TransitionDBLookupComboBox->count(), TWipeGroups::GetEntryCount(2)) << c.what;
    EXPECT_EQ(frame.TransitionDBLookupComboBox->currentIndex(), 0) << c.what;
    table.OnFieldChange = nullptr;
  }
}

TEST_F(ChooserFixture, APickInEitherListClearsTheInheritSwitch) {
  // Tries each list in turn: load with inherit on, then pick index 1. Inherit must go off both in
  // the table and in the check box, and OnListClick fires once per pick.
  for (QComboBox* list : {frame.TransitionDBLookupComboBox, frame.TransitionGroupDBLookupComboBox}) {
    Load(1, 0, true);
    ASSERT_TRUE(frame.InheritTransitionDBCheckBox->isChecked());
    const int before = clicks;
    Pick(list, 1);
    EXPECT_FALSE(table.FieldByName("InheritWipeIdx").AsBoolean());
    EXPECT_FALSE(frame.InheritTransitionDBCheckBox->isChecked());
    EXPECT_EQ(clicks, before + 1);
  }
}

TEST_F(ChooserFixture, CheckingTheSwitchShowsTheInheritedValuesAndPlaysNothing) {
  vl::test::ScopedScriptedDialogs dialogs;
  // The scripted dialogs answer OK to the one message the switch shows, and that message's text is
  // checked at the end.
  dialogs->AnswerMessage(vl::ModalResult::OK);
  TPropValueList parent, values;
  parent.Descriptors = values.Descriptors = TVLMediaObject::MediaDescriptors();
  // ParentList links values to parent, which holds group 3 and entry 2. Through ValueList the
  // chooser reads those as the inherited values.
  values.ParentList = &parent;
  parent.ValueByName("WipeGroupIdx")->SetInt(3);
  parent.ValueByName("WipeIdx")->SetInt(2);
  frame.ValueList = &values;
  Load(1, 5, false);
  int changes = 0;
  table.OnFieldChange = [&](vl::RecordField&) { ++changes; };
  // Clicking the switch writes inherit on, and the fields and entry list show the parent's group 3
  // and entry 2. The inherited values are written without their change handling, so only the
  // switch counts as a change and OnListClick is never called.
  frame.InheritTransitionDBCheckBox->click();
  EXPECT_TRUE(table.FieldByName("InheritWipeIdx").AsBoolean());
  EXPECT_EQ(table.FieldByName("WipeGroupIdx").AsInteger(), 3);
  EXPECT_EQ(Wipe(), 2);
  EXPECT_EQ(frame.TransitionDBLookupComboBox->count(), TWipeGroups::GetEntryCount(3));
  EXPECT_EQ(frame.TransitionDBLookupComboBox->currentIndex(), 2);
  EXPECT_EQ(changes, 1);  // only the switch itself: the inherited values are shown, not handled
  EXPECT_EQ(clicks, 0);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find("'Transition' to be inherited"), std::string::npos);
}

}  // namespace
