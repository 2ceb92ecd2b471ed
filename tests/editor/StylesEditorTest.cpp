// The element styles editor's rules on a set whose parent holds every kind.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "ScriptedDialogService.h"
#include "editor/frame/EditStyles_VL.h"
#include "editor/frame/StylesEditor_VL.h"

namespace {

// Gives the parent a style for kinds 1 to 3, each with its own font name and a size of ten times
// the kind, so a copied style can be told apart by both. The edited set starts with no styles of
// its own and only points at the parent.
struct StylesFixture : ::testing::Test {
  TElementStyles parent, set;
  void SetUp() override {
    const char* fonts[] = {"Courier New", "Times New Roman", "Arial"};
    for (int kind = 1; kind <= 3; ++kind) {
      auto style = std::make_unique<TElementStyle>();
      style->ElementKind = static_cast<uint8_t>(kind);
      style->FontName = fonts[kind - 1];
      style->FontSize = 10 * kind;
      parent.SetStyle(kind, std::move(style));
    }
    set.Parent = &parent;
  }
};

TEST_F(StylesFixture, AFirstChangeMakesAnOwnCopyOfTheInheritedStyle) {
  TStylesEditor editor;
  editor.SetStyles(&set);
  editor.SelectKind(2);
  ASSERT_TRUE(editor.Inherits());
  // Changing a field of an inherited style first creates an own copy of the parent's kind 2 and
  // applies the change to that copy. The parent's wipe stays at 0.
  editor.SetWipeIdx(5);
  ASSERT_FALSE(editor.Inherits());
  const TElementStyle* own = set.FindOwnStyle(2);
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->WipeIdx, 5);
  EXPECT_EQ(own->FontName, "Times New Roman");
  EXPECT_EQ(own->FontSize, 20);
  EXPECT_EQ(own->ElementKind, 2);
  EXPECT_EQ(parent.GetStyle(2)->WipeIdx, 0);
  editor.RevertToInherited();
  EXPECT_TRUE(editor.Inherits());
  EXPECT_EQ(set.FindOwnStyle(2), nullptr);
}

TEST_F(StylesFixture, ChoosingAnElementNeverCreatesAStyle) {
  TEditStylesForm form;
  form.SetStyles(&set);
  // Moving through combo indexes 1, 2 and 0 only selects kinds. The set must still have no own
  // style, and the form still shows inheritance with nothing to revert.
  for (int i : {1, 2, 0}) form.ElementTypeComboBox->setCurrentIndex(i);
  EXPECT_TRUE(set.Styles.empty());
  EXPECT_TRUE(form.InheritsCheckBox->isChecked());
  EXPECT_FALSE(form.RevertButton->isEnabled());
}

TEST_F(StylesFixture, TheWidgetEditsAndRevertsAfterConfirmation) {
  vl::test::ScopedScriptedDialogs dialogs;
  TEditStylesForm form;
  form.SetStyles(&set);
  // Combo index 1 selects kind 2, which is why the own style looked up below is kind 2.
  form.ElementTypeComboBox->setCurrentIndex(1);
  EXPECT_EQ(form.ElementGroupBox->title(), "Maintext");
  form.WipeComboBox->setCurrentIndex(5);  // "Plait wipe"
  EXPECT_FALSE(form.InheritsCheckBox->isChecked());
  EXPECT_TRUE(form.RevertButton->isEnabled());
  EXPECT_EQ(set.GetStyle(2)->WipeIdx, 5);

  // The first revert is answered Cancel and keeps the own style. Only the OK answer deletes it and
  // brings the inherited wipe index 0 back.
  dialogs->AnswerMessage(vl::ModalResult::Cancel);
  form.RevertButton->click();
  EXPECT_NE(set.FindOwnStyle(2), nullptr);
  dialogs->AnswerMessage(vl::ModalResult::OK);
  form.RevertButton->click();
  EXPECT_EQ(set.FindOwnStyle(2), nullptr);
  EXPECT_EQ(form.WipeComboBox->currentIndex(), 0);
  EXPECT_EQ(dialogs->MessageTexts().back(),
            "This will delete the current style and inherit the style. Continue?");
}

}  // namespace
