/*
 * Tests the helpers that merge several slides' properties for one settings page. LoadValue yields
 * a value only when every target's effective value agrees. LoadField copies that value into a
 * record buffer field, or nulls the field when the targets differ. MarkVaries styles the controls
 * bound to a varying field, and InheritMessage and InheritSwitchClick drive the inherit switch.
 * Slides builds image nodes under one bare project, so an inherited value resolves against that
 * project's settings.
 */
#include "editor/pages/EditPropsUtils_Prj.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <memory>

#include "ScriptedDialogService.h"
#include "model/NodeData_Prj.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/PropValueList.h"
#include "platform/widgets/RecordBinders.h"
#include "pool/Exceptions.h"
#include "pool/RecordBuffer.h"

namespace {

// Picture slides of a bare project, one per call.
struct Slides {
  // Owns the Settings every node is created under; declared before nodes, so it is destroyed after
  // them.
  TPrjDataSaved project;
  std::vector<std::unique_ptr<TVLNodeData>> nodes;
  // Raw pointers into each node's Props, valid only while nodes holds those nodes.
  TPropTargets targets;

  TPropValueList& Add() {
    // Each node gets the project's Settings as parent, which is where a value set to inherited
    // takes its effective value from.
    nodes.push_back(TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project.Settings.get(), nullptr));
    targets.push_back(nodes.back()->Props.get());
    return *nodes.back()->Props;
  }
};

TEST(EditPropsUtilsTest, LoadValueGivesTheCommonValueOrNothingWhenTargetsDiffer) {
  struct Case {
    std::vector<std::string> signatures;
    std::optional<std::string> expected;
  };
  // One or three equal signatures give that signature; any difference, even letter case alone as
  // in "Sea" against "sea", gives no value.
  const std::vector<Case> cases = {
      {{"Sea"}, "Sea"},
      {{"Sea", "Sea", "Sea"}, "Sea"},
      {{"Sea", "sea"}, std::nullopt},  // case-sensitive
      {{"Sea", "Sea", "Lake"}, std::nullopt},
  };
  for (const Case& c : cases) {
    Slides slides;
    // Each case builds a fresh project, so slides from earlier cases never join the targets.
    for (const std::string& s : c.signatures) slides.Add().ValueByName("Signature")->SetString(s);
    const std::optional<TPropVariant> value = TEditPropsUtils::LoadValue(slides.targets, "Signature");
    if (c.expected)
      EXPECT_EQ(value, TPropVariant(*c.expected)) << c.signatures.size();
    else
      EXPECT_FALSE(value.has_value()) << c.signatures.back();
  }
}

// The project holds 5, the first slide inherits it and the second owns 5, so both effective values
// are 5 and LoadValue returns 5 instead of nothing.
TEST(EditPropsUtilsTest, LoadValueComparesEffectiveValuesSoAnInheritedValueEqualsTheSameOwnOne) {
  Slides slides;
  slides.project.Settings->ValueByName("TimeOutSecs")->SetInt(5);
  slides.Add().ValueByName("TimeOutSecs")->SetInherited();
  slides.Add().ValueByName("TimeOutSecs")->SetInt(5);
  EXPECT_EQ(TEditPropsUtils::LoadValue(slides.targets, "TimeOutSecs"), TPropVariant(int32_t{5}));
}

TEST(EditPropsUtilsTest, LoadValueWithoutTargetsIsAnAssertion) {
  // An empty target list throws EAssertionFailed rather than returning an empty optional.
  EXPECT_THROW(TEditPropsUtils::LoadValue({}, "Signature"), EAssertionFailed);
}

// LoadField returns true when the targets vary and then nulls the field, overwriting the 3 already
// in it; once the targets agree it returns false and writes the shared value.
TEST(EditPropsUtilsTest, LoadFieldLeavesAVaryingFieldNull) {
  Slides slides;
  for (const int secs : {5, 5, 7}) slides.Add().ValueByName("TimeOutSecs")->SetInt(secs);
  vl::RecordBuffer table;
  table.AddField("TimeOutSecs", vl::FieldType::Integer);
  table.Edit();
  table.FieldByName("TimeOutSecs").SetAsInteger(3);
  EXPECT_TRUE(TEditPropsUtils::LoadField(slides.targets, table, "TimeOutSecs"));
  EXPECT_TRUE(table.FieldByName("TimeOutSecs").IsNull());
  // Dropping the slide holding 7 leaves {5, 5}, which agree.
  slides.targets.pop_back();
  EXPECT_FALSE(TEditPropsUtils::LoadField(slides.targets, table, "TimeOutSecs"));
  EXPECT_EQ(table.FieldByName("TimeOutSecs").AsInteger(), 5);
}

// The binders alone tie the edit and the box to field names, so MarkVaries reaches each control
// through the field it is bound to.
TEST(EditPropsUtilsTest, MarkVariesItalicisesTheLeadAndTheCheckBoxAndExtendsTheirHints) {
  vl::RecordBuffer table;
  table.AddField("TimeOutSecs", vl::FieldType::Integer);
  table.AddField("UseTimeOut", vl::FieldType::Boolean);
  QWidget form;
  auto* label = new QLabel("Seconds to next slide", &form);
  auto* edit = new QLineEdit(&form);
  edit->setToolTip("Time out after seconds");
  label->setBuddy(edit);
  new vl::LineEditBinder(edit, &table, "TimeOutSecs");
  auto* box = new QCheckBox("Enabled", &form);
  new vl::CheckBoxBinder(box, &table, "UseTimeOut");

  // The edit has a buddy label, so the label is italicised instead of the edit; the label had no
  // hint, so it gets the bare VariesHint, while the edit's own hint gains ". " and the VariesHint.
  TEditPropsUtils::MarkVaries(&form, "TimeOutSecs");
  EXPECT_TRUE(label->font().italic());
  EXPECT_FALSE(edit->font().italic());
  EXPECT_EQ(label->toolTip().toStdString(), TEditPropsUtils::VariesHint);
  EXPECT_EQ(edit->toolTip().toStdString(),
            std::string("Time out after seconds. ") + TEditPropsUtils::VariesHint);
  // Marking TimeOutSecs leaves the check box bound to UseTimeOut unchanged.
  EXPECT_FALSE(box->font().italic());

  // The check box has no lead label, so the box itself is italicised and takes the hint.
  TEditPropsUtils::MarkVaries(&form, "UseTimeOut");
  EXPECT_TRUE(box->font().italic());
  EXPECT_EQ(box->toolTip().toStdString(), TEditPropsUtils::VariesHint);
}

// Each inherit level names its own source of values. A name passed already quoted, as "'frame
// size'" at project level, appears once in quotes rather than twice.
TEST(EditPropsUtilsTest, InheritMessagesNameTheSettingInQuotes) {
  EXPECT_EQ(
      TEditPropsUtils::InheritMessage(TInheritLevel::Slide, "Seconds to next slide"),
      "This will cause the 'Seconds to next slide' to be inherited from the project's setting. If you "
      "then later on, change the inherited value in \"Edit Projects Settings\" (\"Project\" menu, \"Edit "
      "Settings\"), then the slide's value will automatically be the same value");
  EXPECT_EQ(
      TEditPropsUtils::InheritMessage(TInheritLevel::Project, "'frame size'"),
      "This will cause the 'frame size' to be inherited from the \"Defaults\" window (\"File\" menu). If "
      "you later change one of the inherited values in \"global settings for projects\", then the "
      "project's value will automatically be the same value");
  EXPECT_EQ(TEditPropsUtils::InheritMessage(TInheritLevel::Global, "frame size"),
            "This will cause the global project setting for 'frame size' to be set to the default setting");
}

// InheritSwitchClick fetches only when the switch is checked and the guard is false. It holds the
// guard true while the fetch runs, which the fetch lambda asserts, and clears it afterwards.
TEST(EditPropsUtilsTest, InheritSwitchFetchesOnlyWhenCheckedAndOutsideTheGuard) {
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  bool guard = false;
  int fetched = 0;
  const auto fetch = [&] {
    EXPECT_TRUE(guard);
    ++fetched;
  };
  TEditPropsUtils::InheritSwitchClick(guard, false, TInheritLevel::Slide, "x", fetch);
  EXPECT_EQ(fetched, 0);
  TEditPropsUtils::InheritSwitchClick(guard, true, TInheritLevel::Slide, "x", fetch);
  EXPECT_EQ(fetched, 1);
  EXPECT_FALSE(guard);
  // Only the checked click outside the guard showed a message, so the unchecked click showed none.
  EXPECT_EQ(dialogs->MessageTexts().size(), 1u);
  guard = true;
  // With the guard already set, a checked click neither fetches nor clears the guard.
  TEditPropsUtils::InheritSwitchClick(guard, true, TInheritLevel::Slide, "x", fetch);
  EXPECT_EQ(fetched, 1);
  EXPECT_TRUE(guard);
}

}  // namespace
