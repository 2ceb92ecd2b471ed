// The anchors dialog: its choices, the side flags, and the refusal of anchors that would go round in
// a circle.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <functional>

#include "ObjectFormsTestSupport.h"
#include "ScriptedDialogService.h"
#include "editor/frame/AnchorsEditF_Prj.h"
#include "editor/frame/AnchorsEditor_VL.h"
#include "model/VLObjectList_Prj.h"

using namespace vl::test;
using Side = TAnchorsEditor::Side;

namespace {

// The background (0) and its border (1), then a, b and c under the border and d under a.
struct AnchorsTest : ::testing::Test {
  // The object indices come out as background 0, border 1, a 2, b 3, c 4 and d 5, which the lookup
  // ids below rely on.
  void SetUp() override {
    slide = project.AddSlide(true);
    border = slide->GetObject(1);
    a = slide->AddObject(TVLObject::TypeSimple, border);
    b = slide->AddObject(TVLObject::TypeSimple, border);
    c = slide->AddObject(TVLObject::TypeSimple, border);
    d = slide->AddObject(TVLObject::TypeSimple, a);
  }
  // These helpers read the editor's dataset field for a side's anchor id or its side flag.
  int Id(Side side) { return editor.DataSet().FieldByName(TAnchorsEditor::IdField(side)).AsInteger(); }
  bool Flag(Side side) { return editor.DataSet().FieldByName(TAnchorsEditor::FlagField(side)).AsBoolean(); }

  ScopedScriptedDialogs dialogs;
  SmallProject project;
  TSlideNodeData* slide = nullptr;
  TVLObject *border = nullptr, *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  TAnchorsEditor editor;
};

TEST_F(AnchorsTest, ChoicesAreNoneParentAndTheSiblings) {
  b->SetTopAnchor(a, true);
  b->SetLeftAnchor(border, false);
  editor.Load(*b);
  // For b the choices are None (-1), Parent (-2) and its siblings a and c, keyed by index with
  // descriptions cut to 50 characters. b itself and d (a child of a) are left out.
  const TLookupTable expected = {{-1, "None"},
                                 {-2, "Parent"},
                                 {2, a->GetDescription().substr(0, 50)},
                                 {4, c->GetDescription().substr(0, 50)}};
  EXPECT_EQ(editor.Lookup(), expected);
  EXPECT_EQ(Id(Side::Top), 2);
  EXPECT_TRUE(Flag(Side::Top));
  // Anchoring to the border, b's parent, loads as kParent, and the side flag is disabled for it.
  EXPECT_EQ(Id(Side::Left), TAnchorsEditor::kParent);
  EXPECT_EQ(Id(Side::Right), TAnchorsEditor::kNone);
  EXPECT_TRUE(editor.FlagEnabled(Side::Top));
  EXPECT_FALSE(editor.FlagEnabled(Side::Left));

  // The background's parent is no object: no "Parent" choice.
  TAnchorsEditor background;
  background.Load(*slide->GetObject(0));
  EXPECT_EQ(background.Lookup().front().Idx, TAnchorsEditor::kNone);
  for (const TLookupRow& row : background.Lookup()) EXPECT_NE(row.Idx, TAnchorsEditor::kParent);
}

TEST_F(AnchorsTest, NoneOrParentClearsAndDisablesTheSideFlag) {
  // Each round re-anchors b's bottom to c with the flag set and loads a fresh editor, so choosing
  // None or Parent has a set flag to clear.
  for (int id : {TAnchorsEditor::kNone, TAnchorsEditor::kParent}) {
    SCOPED_TRACE(id);
    b->SetBottomAnchor(c, true);
    TAnchorsEditor fresh;
    fresh.Load(*b);
    ASSERT_TRUE(fresh.DataSet().FieldByName("AnchorBottomToTopSide").AsBoolean());
    fresh.DataSet().Edit();
    fresh.DataSet().FieldByName("BottomAnchorID").SetAsInteger(id);
    EXPECT_FALSE(fresh.DataSet().FieldByName("AnchorBottomToTopSide").AsBoolean());
    EXPECT_FALSE(fresh.FlagEnabled(Side::Bottom));
  }
}

// Both cases leave a depending on b, either directly or through c. Anchoring b's right side to a
// would then close a loop.
TEST_F(AnchorsTest, AnAnchorThatWouldCloseACycleIsRefusedAndTheSideKeepsItsOldAnchor) {
  const struct {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      {"direct", [&] { a->SetLeftAnchor(b, true); }},
      {"through another object",
       [&] {
         c->SetTopAnchor(b, true);
         a->SetLeftAnchor(c, true);
       }},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Clears every anchor of a, b and c so the previous case's anchors do not carry over.
    for (TVLObject* o : {a, b, c}) {
      o->SetLeftAnchor(nullptr, false);
      o->SetRightAnchor(nullptr, false);
      o->SetTopAnchor(nullptr, false);
      o->SetBottomAnchor(nullptr, false);
    }
    tc.arrange();

    TAnchorsEditor chooser;
    chooser.Load(*b);
    chooser.DataSet().Edit();
    chooser.DataSet().FieldByName("RightAnchorID").SetAsInteger(2);  // a
    chooser.DataSet().FieldByName("AnchorRightToLeftSide").SetAsBoolean(true);
    chooser.DataSet().FieldByName("TopAnchorID").SetAsInteger(TAnchorsEditor::kParent);
    // Apply skips only the refused side and returns a message naming it; the top side's Parent
    // choice is still stored, as the border.
    const std::string message = chooser.Apply();
    EXPECT_EQ(b->AnchorRightObject, nullptr);
    EXPECT_FALSE(b->GetAnchorRightToLeftSide());
    EXPECT_EQ(b->AnchorTopObject, border) << "the other sides take their choice";
    EXPECT_NE(message.find("right"), std::string::npos) << message;
    EXPECT_EQ(message.find("top"), std::string::npos) << message;
  }
}

// Because a is anchored to b, the right choice of a is refused. The user answers the single
// message with OK, and the top anchor to c with its flag set is still stored.
TEST_F(AnchorsTest, TheDialogTellsTheUserAndStoresTheRest) {
  a->SetLeftAnchor(b, true);
  TEditAnchorsForm form;
  form.Load(*b);
  QComboBox* right = form.AnchorCombo(Side::Right);
  QComboBox* top = form.AnchorCombo(Side::Top);
  // Emitting activated with the index of the item whose data is 2 acts like the user picking a.
  emit right->activated(right->findData(2));
  emit top->activated(top->findData(4));
  EXPECT_TRUE(form.SideBox(Side::Top)->isEnabled());
  form.SideBox(Side::Top)->click();
  dialogs->AnswerMessage(vl::ModalResult::OK);
  form.accept();
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(b->AnchorRightObject, nullptr);
  EXPECT_EQ(b->AnchorTopObject, c);
  EXPECT_TRUE(b->GetAnchorTopToBottomSide());
  EXPECT_TRUE(form.Changed());
}

TEST_F(AnchorsTest, ClearAllDropsEveryAnchor) {
  b->SetTopAnchor(a, true);
  b->SetLeftAnchor(border, false);
  b->SetBottomAnchor(c, true);
  TEditAnchorsForm form;
  form.Load(*b);
  // Clear all sets every combo to None and disables every side flag. Accept then removes all three
  // anchors and both set flags.
  form.ClearAllButton->click();
  for (Side side : TAnchorsEditor::kSides) {
    EXPECT_EQ(form.AnchorCombo(side)->currentText(), "None");
    EXPECT_FALSE(form.SideBox(side)->isEnabled());
  }
  form.accept();
  EXPECT_EQ(b->AnchorTopObject, nullptr);
  EXPECT_EQ(b->AnchorLeftObject, nullptr);
  EXPECT_EQ(b->AnchorBottomObject, nullptr);
  EXPECT_FALSE(b->GetAnchorTopToBottomSide());
  EXPECT_FALSE(b->GetAnchorBottomToTopSide());
}

}  // namespace
