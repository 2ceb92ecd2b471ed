/*
 * Tests the TVLUtils helpers: the percent-to-alpha scale, the search for a media file that has
 * moved, the file and folder choosers, the project-modified notice, the alignment and wipe lookup
 * tables, and copying properties to and from record fields. Dialogs are answered from scripts
 * queued before each call, and recorded so their texts and start folders can be checked.
 * LastPickedFolder, ModifiedNoticePending and the installed model host are state shared between
 * calls, so the tests reset them before relying on them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ModelHost.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "model/gfx/Utils_VL.h"
#include "model/transitions/WipeGroups_Prj.h"
#include "model/transitions/WipesDefs_Prj.h"
#include "pool/Exceptions.h"
#include "pool/RecordBuffer.h"

namespace {

// The expected values equal percent * 256 / 100 rounded down: 60 gives 153.6, so 153, and 1 gives
// 2. 100 maps to 256, and anything outside 0..100 fails an assertion.
TEST(PercentTo256, MapsPercentToTheAlphaScale) {
  struct Case {
    int percent, alpha;
  } cases[] = {{0, 0}, {1, 2}, {50, 128}, {60, 153}, {99, 253}, {100, 256}};
  for (const Case& c : cases) EXPECT_EQ(TVLUtils::PercentTo256(c.percent), c.alpha) << c.percent;
  EXPECT_THROW(TVLUtils::PercentTo256(-1), EAssertionFailed);
  EXPECT_THROW(TVLUtils::PercentTo256(101), EAssertionFailed);
}

// The locator remembers the last folder the user picked and keeps its No to All answer in the
// installed host (see ResetNoToAll below), so each test starts with that folder empty and a fresh
// host installed.
class LocatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TVLUtils::LastPickedFolder.clear();
    vl::InstallModelHost(&host_);
  }
  // Uninstalls the host so no later test reaches host_ after this fixture is destroyed.
  void TearDown() override { vl::InstallModelHost(nullptr); }

  // Writes a one-byte file so the locator finds it, and returns its full path.
  std::string Touch(const std::filesystem::path& folder, const std::string& name) {
    vl::test::WriteFileBytes(folder / name, "x");
    return (folder / name).string();
  }

  vl::ModelHost host_;
  // Each test gets fresh folders; show.vlp is not created, and these tests use only the folder it
  // names.
  std::filesystem::path project_ = vl::test::MakeTempDir("project");
  std::filesystem::path moved_ = vl::test::MakeTempDir("moved");
  std::string projectFile_ = (project_ / "show.vlp").string();
};

// An existing file, an empty project name and an empty file name each return false at once,
// without asking the user anything.
TEST_F(LocatorTest, NothingToDoWithoutProjectOrForAnExistingFile) {
  vl::test::ScopedScriptedDialogs dialogs;
  const std::string existing = Touch(moved_, "here.jpg");
  std::string name = existing;
  EXPECT_FALSE(TVLUtils::LocateMissingFile(name, projectFile_, "Object 1"));
  name = "/gone/a.jpg";
  EXPECT_FALSE(TVLUtils::LocateMissingFile(name, "", "Object 1"));
  name = "";
  EXPECT_FALSE(TVLUtils::LocateMissingFile(name, projectFile_, "Object 1"));
  EXPECT_TRUE(dialogs->Recorded().empty());
}

// The old folder is gone, but the file name alone is enough to find a.jpg beside the project, even
// though the path uses Windows separators.
TEST_F(LocatorTest, ProjectFolderThenLastPickedFolderThenTheUser) {
  vl::test::ScopedScriptedDialogs dialogs;
  const std::string besideProject = Touch(project_, "a.jpg");
  std::string name = "C:\\Old\\Pictures\\a.jpg";  // a path made on Windows
  EXPECT_TRUE(TVLUtils::LocateMissingFile(name, projectFile_, "Object 1"));
  EXPECT_EQ(name, besideProject);

  // The user points at the moved folder once; its other files are then found without asking.
  const std::string picked = Touch(moved_, "b.jpg");
  const std::string sibling = Touch(moved_, "c.jpg");
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  // A scripted answer that accepts the dialog with the one file picked.
  dialogs->AnswerFile({true, {picked}, 1});
  name = "/old/b.jpg";
  EXPECT_TRUE(TVLUtils::LocateMissingFile(name, projectFile_, "Object 2"));
  EXPECT_EQ(name, picked);
  EXPECT_EQ(TVLUtils::LastPickedFolder, moved_.string());
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->MessageTexts()[0],
            "The media file \"/old/b.jpg\" associated with Object 2 was not found in the original location "
            "nor in the "
            "folder where the project file is located.\n\nDo you want to specify a new location/file name?");
  // The open dialog starts in the project folder, offers the missing file's bare name, and its
  // filter begins with the all-formats entry.
  const vl::test::RecordedDialog& open = dialogs->Recorded().back();
  EXPECT_EQ(open.what, "open");
  EXPECT_EQ(open.file.fileName, "b.jpg");
  EXPECT_EQ(open.file.initialDir, project_.string());
  EXPECT_EQ(open.file.filter.rfind("All Formats|*.bmp;", 0), 0u);

  // c.jpg is found in LastPickedFolder with no question, so both the message count and the queued
  // answers stay where they were.
  name = "/old/c.jpg";
  EXPECT_TRUE(TVLUtils::LocateMissingFile(name, projectFile_, "Object 3"));
  EXPECT_EQ(name, sibling);
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

// Four calls use up the six queued answers: No; Yes then a cancelled dialog; Yes then a file that
// does not exist; and No to All. Each leaves the name unchanged and returns false.
TEST_F(LocatorTest, NoCancelAndNoToAllKeepTheName) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::No);
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  dialogs->AnswerFile({false, {}, 1});
  dialogs->AnswerMessage(vl::ModalResult::Yes);
  dialogs->AnswerFile({true, {"/still/not/there.jpg"}, 1});
  dialogs->AnswerMessage(vl::ModalResult::NoToAll);
  for (int i = 0; i < 6; ++i) {  // the last two are answered No without a question
    std::string name = "/gone/x.jpg";
    EXPECT_FALSE(TVLUtils::LocateMissingFile(name, projectFile_, "Object 1"));
    EXPECT_EQ(name, "/gone/x.jpg");
  }
  EXPECT_EQ(dialogs->MessageTexts().size(), 4u);
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);

  // Resetting the host's No to All makes the locator ask again, adding a fifth message.
  host_.ResetNoToAll();
  dialogs->AnswerMessage(vl::ModalResult::No);
  std::string name = "/gone/x.jpg";
  EXPECT_FALSE(TVLUtils::LocateMissingFile(name, projectFile_, "Object 1"));
  EXPECT_EQ(dialogs->MessageTexts().size(), 5u);
}

// A bare old name opens the dialog in the given tree, and a name with a folder opens it in that
// folder. A cancelled file dialog sets the result to the old name; a cancelled folder dialog
// leaves the result as it was ("/chosen"), not the start folder.
TEST(Choosers, FileAndFolderPickersFallBackToTheGivenValuesOnCancel) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerFile({true, {"/pics/new.png"}, 1});
  dialogs->AnswerFile({false, {}, 1});
  dialogs->AnswerFolder(std::string("/chosen"));
  dialogs->AnswerFolder(std::nullopt);
  const std::string tree = vl::test::MakeTempDir("tree").string(),
                    shows = vl::test::MakeTempDir("shows").string();
  std::string chosen;
  TVLUtils::ChooseFile("old.png", tree, chosen);
  EXPECT_EQ(chosen, "/pics/new.png");
  EXPECT_EQ(dialogs->Recorded()[0].file.initialDir, tree);
  EXPECT_EQ(dialogs->Recorded()[0].file.fileName, "old.png");
  TVLUtils::ChooseFile(shows + "/old.png", tree, chosen);
  EXPECT_EQ(chosen, shows + "/old.png");
  EXPECT_EQ(dialogs->Recorded()[1].file.initialDir, shows);
  std::string folder = "/start";
  TVLUtils::BrowseForFolder("/start", folder);
  EXPECT_EQ(folder, "/chosen");
  TVLUtils::BrowseForFolder("/start", folder);
  EXPECT_EQ(folder, "/chosen");
  EXPECT_EQ(dialogs->PendingAnswers(), 0u);
}

// Counts how often the model reports a changed project.
struct CountingHost : vl::ModelHost {
  void ProjectChanged(const TPrjData*) override { ++notices; }
  int notices = 0;
};

// The flag is static, so it is cleared first. Without a host, nothing stays pending. With one, the
// second notice is swallowed while the first is pending, and ModifiedNoticeHandled lets the next
// one through.
TEST(NotifyProjectModified, OneNoticeUntilHandledAndNonePendingWithoutHost) {
  TVLUtils::ModifiedNoticePending = false;
  TVLUtils::NotifyProjectModified();
  EXPECT_FALSE(TVLUtils::ModifiedNoticePending);

  CountingHost host;
  vl::InstallModelHost(&host);
  TVLUtils::NotifyProjectModified();
  TVLUtils::NotifyProjectModified();
  EXPECT_EQ(host.notices, 1);
  TVLUtils::ModifiedNoticeHandled();
  TVLUtils::NotifyProjectModified();
  EXPECT_EQ(host.notices, 2);
  vl::InstallModelHost(nullptr);
}

TEST(Lookups, AlignmentRowsInTheirOrder) {
  // The stale row shows that filling replaces the table's rows rather than adding to them; rows
  // come with descending indices.
  TLookupTable table{{9, "stale"}};
  TVLUtils::FillVertAlignLookup(table);
  EXPECT_EQ(table, (TLookupTable{{2, "Bottom"}, {1, "Middle"}, {0, "Top"}}));
  TVLUtils::FillHorzAlignLookup(table);
  EXPECT_EQ(table, (TLookupTable{{2, "Right"}, {1, "Center"}, {0, "Left"}}));
}

// The group table has one row per group, indices counting down from the last group to 0, and the
// last row holds group 0's name.
TEST(Lookups, WipeRowsCountDownWithTheirTexts) {
  TLookupTable table;
  TVLUtils::FillWipeGroupLookup(table);
  ASSERT_EQ(static_cast<int>(table.size()), TWipeGroups::GetGroupCount());
  EXPECT_EQ(table.front().Idx, TWipeGroups::GetGroupCount() - 1);
  EXPECT_EQ(table.back(), (TLookupRow{0, TWipeGroups::GetGroupName(0)}));

  // Every entry kind of the catalogue gives its text; rows come last entry first.
  bool sawLink = false;
  for (int group = 0; group < TWipeGroups::GetGroupCount(); ++group) {
    TVLUtils::FillWipeLookup(group, table);
    const int count = TWipeGroups::GetEntryCount(group);
    ASSERT_EQ(static_cast<int>(table.size()), count);
    for (int row = 0; row < count; ++row) {
      // Row r holds entry count - 1 - r: with 5 entries, row 0 is entry 4.
      const int index = count - 1 - row;
      EXPECT_EQ(table[row].Idx, index);
      const TWipeGroupEntry entry = TWipeGroups::GetEntry(group, index);
      const std::string& text = table[row].Text;
      if (entry.EntryKind == wgeRandom) {
        EXPECT_EQ(text, " * Select random");
      }
      if (entry.EntryKind == wgeNext) {
        EXPECT_EQ(text, " * Select next");
      }
      if (entry.EntryKind == wgeLink) {
        sawLink = true;
        // Link text starts with "--> Select " and names the group it leads to in quotes.
        EXPECT_EQ(text.rfind("--> Select ", 0), 0u);
        EXPECT_NE(text.find("in group \"" + TWipeGroups::GetGroupName(entry.SubGroupId) + "\""),
                  std::string::npos);
      }
      if (entry.EntryKind == wgeTransition) {
        // A transition's text starts with its wipe's name and carries "(backgrounds only)" exactly
        // when the wipe is limited to backgrounds.
        const TWipeDef def = TWipeDefs::GetWipeDef(TWipeDefs::IndexOfId(entry.Value));
        EXPECT_EQ(text.rfind(std::string(def.Name), 0), 0u);
        EXPECT_EQ(text.find("(backgrounds only)") != std::string::npos, def.Usage == wuBackgroundOnly);
      }
    }
  }
  // Guards against a catalogue without links, in which case the link checks above would pass
  // without running.
  EXPECT_TRUE(sawLink);
}

// The project list holds FrameWidth with a default of 800; the node's FrameWidth inherits from it
// through node.ParentList, under the InheritFrameSize switch. The table has one field per
// property, with the colour stored as an integer, and is opened for editing before any test writes
// to it.
class FieldCopyTest : public ::testing::Test {
 protected:
  FieldCopyTest() {
    prjDescr.AddInt("FrameWidth", false)->SetDefaultInt(800);
    prjDescr.ByName("FrameWidth")->Section = "Settings";
    prj.Descriptors = &prjDescr;
    TPropDescr* inherit = nodeDescr.AddSwitch("InheritFrameSize", true);
    nodeDescr.AddInt("FrameWidth", true, "Width", inherit);
    nodeDescr.AddString("Title", false);
    nodeDescr.AddBool("Visible", false);
    nodeDescr.AddColor("Back", false);
    nodeDescr.AddFloat("Scale", false);
    node.Descriptors = &nodeDescr;
    node.ParentList = &prj;
    table.AddField("InheritFrameSize", vl::FieldType::Boolean);
    table.AddField("FrameWidth", vl::FieldType::Integer);
    table.AddField("Title", vl::FieldType::String);
    table.AddField("Visible", vl::FieldType::Boolean);
    table.AddField("Back", vl::FieldType::Integer);
    table.AddField("Scale", vl::FieldType::Float);
    table.Edit();
  }

  TPropDescrList prjDescr, nodeDescr;
  TPropValueList prj, node;
  vl::RecordBuffer table;
};

// FrameWidth is copied as 800, the project's default, because the node's value is inherited; the
// colour goes into an integer field and comes back unchanged.
TEST_F(FieldCopyTest, ValuesGoToFieldsOfTheirTypeAndBack) {
  node.ValueByName("Title")->SetString("Intro");
  node.ValueByName("Visible")->SetBool(true);
  node.ValueByName("Back")->SetColor(0x123456);
  for (const char* name : {"InheritFrameSize", "FrameWidth", "Title", "Visible", "Back"})
    TVLUtils::CopyPropToField(node, table, name);
  EXPECT_TRUE(table.FieldByName("InheritFrameSize").AsBoolean());
  EXPECT_EQ(table.FieldByName("FrameWidth").AsInteger(), 800);  // the inherited value
  EXPECT_EQ(table.FieldByName("Title").AsString(), "Intro");
  EXPECT_TRUE(table.FieldByName("Visible").AsBoolean());
  EXPECT_EQ(table.FieldByName("Back").AsInteger(), 0x123456);

  table.FieldByName("Title").SetAsString("Outro");
  table.FieldByName("Back").SetAsInteger(0xFF);
  TVLUtils::CopyFieldToProp(node, table, "Title");
  TVLUtils::CopyFieldToProp(node, table, "Back");
  EXPECT_EQ(node.ValueByName("Title")->GetString(), "Outro");
  EXPECT_EQ(node.ValueByName("Back")->GetColor(), 0xFF);
}

// Copying a cleared field keeps the node's FrameWidth inherited, so a later change in the project
// (1024) still shows through.
TEST_F(FieldCopyTest, NullFieldKeepsAnInheritedValueInherited) {
  ASSERT_TRUE(node.ValueByName("FrameWidth")->IsInherited());
  table.FieldByName("FrameWidth").Clear();
  TVLUtils::CopyFieldToProp(node, table, "FrameWidth");
  EXPECT_TRUE(node.ValueByName("FrameWidth")->IsInherited());
  prj.ValueByName("FrameWidth")->SetInt(1024);
  EXPECT_EQ(node.ValueByName("FrameWidth")->GetInt(), 1024);
}

// The table does have a Float field, yet a float property is refused in both directions with an
// assertion.
TEST_F(FieldCopyTest, FloatingPointPropertiesAreRefused) {
  EXPECT_THROW(TVLUtils::CopyPropToField(node, table, "Scale"), EAssertionFailed);
  EXPECT_THROW(TVLUtils::CopyFieldToProp(node, table, "Scale"), EAssertionFailed);
}

}  // namespace
