// The Preferences dialog and its rules: the size and Max Rows tables, OK and Cancel, and what a
// dialog made anew (the next run) reads back.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <filesystem>

#include "TestEnvironment.h"
#include "editor/frame/EditStyles_VL.h"
#include "editor/main/OptionsF_VL.h"
#include "editor/main/Preferences_VL.h"
#include "editor/main/PrefsRules_VL.h"
#include "platform/widgets/kestroSettingsPanel.h"

namespace {

// The three radio choices map both ways to fixed sizes. Any other size, even one pixel off, has no
// choice and gives -1.
TEST(PrefsRules, ThumbnailSizeChoices) {
  const struct {
    int index;
    TThumbSize size;
  } cases[] = {{0, {80, 60}}, {1, {160, 120}}, {2, {320, 240}}};
  for (const auto& c : cases) {
    EXPECT_EQ(ThumbSizeForChoice(c.index), c.size);
    EXPECT_EQ(ChoiceForThumbSize(c.size), c.index);
  }
  EXPECT_EQ(ChoiceForThumbSize({200, 150}), -1);
  EXPECT_EQ(ChoiceForThumbSize({160, 121}), -1);
}

// Per the cases, empty, non-numeric, partly numeric, zero or too-large text makes the whole pair
// fall back to 160x120. Numeric sides are clamped to 16..1024, so 5x2000 gives 16x1024 and -40x90
// gives 16x90.
TEST(PrefsRules, StoredThumbnailSizeIsOutsideInput) {
  const struct {
    const char* width;
    const char* height;
    TThumbSize expected;
  } cases[] = {
      {"160", "120", {160, 120}}, {"200", "150", {200, 150}}, {"0", "0", {160, 120}},
      {"", "", {160, 120}},       {"abc", "120", {160, 120}}, {"12x", "40", {160, 120}},
      {"5", "2000", {16, 1024}},  {"-40", "90", {16, 90}},    {"99999999999", "90", {160, 120}},
      {"16", "1024", {16, 1024}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadStoredThumbSize(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

// The last entry, 0, is what the dialog shows as "Fit to width". Indices outside 0..7 also give 0.
TEST(PrefsRules, MaxRowsTable) {
  const int expected[] = {150, 100, 50, 25, 10, 7, 5, 0};
  for (int i = 0; i < kMaxRowsItems; ++i) EXPECT_EQ(MaxRowsForIndex(i), expected[i]) << i;
  EXPECT_EQ(MaxRowsForIndex(-1), 0);
  EXPECT_EQ(MaxRowsForIndex(8), 0);
}

// In a fresh sandbox the preference styles take the form's default styles as their parent, and
// styles 1 to 3 carry their own font settings.
TEST(OptionsForm, FirstRunHasTheDesignedStates) {
  TOptionsForm form;
  Preferences prefs(form);
  EXPECT_EQ(prefs.ThumbnailSize(), (TThumbSize{160, 120}));
  EXPECT_EQ(prefs.MaxRows(), 0);
  EXPECT_EQ(form.MaxRowsComboBox->currentText(), "Fit to width");
  EXPECT_EQ(prefs.ThumbnailStyle(), 0);
  EXPECT_TRUE(prefs.LoadLastProjectAtStartup());
  EXPECT_FALSE(prefs.AutoCreateProjectAtStartup());
  EXPECT_TRUE(prefs.SaveStartupFolderAtExit());
  EXPECT_TRUE(prefs.FullscreenPreviewDefault());
  EXPECT_EQ(prefs.PrefStyles().Parent, &form.DefaultStyles());
  EXPECT_EQ(prefs.PrefStyles().GetStyle(1)->FontName, "Courier New");
  EXPECT_EQ(prefs.PrefStyles().GetStyle(2)->FontSize, 20);
  EXPECT_TRUE(prefs.PrefStyles().GetStyle(3)->FontStyle.Italic);
}

// The first form is destroyed after accept, so the second can only see the changes through what
// was stored. Index 5 is 7 in the Max Rows table, and 320x240 is radio item 2.
TEST(OptionsForm, OkKeepsTheChangesForTheNextRun) {
  {
    TOptionsForm form;
    form.show();
    form.MaxRowsComboBox->setCurrentIndex(5);  // "7"
    form.HideMenuesCheckBox->setChecked(false);
    form.StartupFolderEdit->setText("/srv/pictures");
    form.SetThumbnailSize({320, 240});
    form.accept();
  }
  TOptionsForm again;
  Preferences prefs(again);
  EXPECT_EQ(prefs.MaxRows(), 7);
  EXPECT_FALSE(prefs.HideIrrelevantMenus());
  EXPECT_EQ(prefs.StartupFolder(), "/srv/pictures");
  EXPECT_EQ(prefs.ThumbnailSize(), (TThumbSize{320, 240}));
  EXPECT_EQ(TksSettingsPanel::RadioGroupIndex(again.ThumbnailSizeRadioGroup), 2);
}

// reject puts back in the controls the values stored when the dialog was shown, undoing all three
// edits.
TEST(OptionsForm, CancelBringsBackTheStoredStates) {
  TOptionsForm form;
  form.show();
  form.MaxRowsComboBox->setCurrentIndex(0);
  form.AutoPreviewCheckBox->setChecked(true);
  form.SetThumbnailSize({80, 60});
  form.reject();
  Preferences prefs(form);
  EXPECT_EQ(prefs.MaxRows(), 0);
  EXPECT_FALSE(form.AutoPreviewCheckBox->isChecked());
  EXPECT_EQ(prefs.ThumbnailSize(), (TThumbSize{160, 120}));
}

// Snapshot stores the panel without an accept. 200x150 matches no choice, so no radio item is
// selected, but the size itself is kept.
TEST(OptionsForm, AnOddStoredSizeSelectsNoRadioItem) {
  {
    TOptionsForm form;
    form.SetThumbnailSize({200, 150});
    form.SavedPanel->Snapshot();
  }
  TOptionsForm again;
  again.show();
  EXPECT_EQ(TksSettingsPanel::RadioGroupIndex(again.ThumbnailSizeRadioGroup), -1);
  EXPECT_EQ(Preferences(again).ThumbnailSize(), (TThumbSize{200, 150}));
}

// The stored width text is made non-numeric, so the reader falls back to the default pair.
TEST(OptionsForm, ADamagedStoredSizeFallsBack) {
  {
    TOptionsForm form;
    form.ThumbnailWidthLabel->setText("huge");
    form.SavedPanel->Snapshot();
  }
  TOptionsForm again;
  EXPECT_EQ(Preferences(again).ThumbnailSize(), (TThumbSize{160, 120}));
}

// The styles editor exists only from show until the dialog is closed.
TEST(OptionsForm, StylesEditorLivesWhileTheDialogIsShown) {
  TOptionsForm form;
  EXPECT_EQ(form.StylesEditor(), nullptr);
  form.show();
  ASSERT_NE(form.StylesEditor(), nullptr);
  EXPECT_EQ(form.StylesEditor()->Editor().StyleSet(), &form.PrefStyles());
  form.reject();
  EXPECT_EQ(form.StylesEditor(), nullptr);
}

// Judging by this test and the next, element type index i edits style i+1. Accept writes the
// styles file, and the next form finds style 2 with its own wipe while its font still comes from
// the defaults.
TEST(OptionsForm, OkWritesTheStylesAndTheNextRunReadsThem) {
  {
    TOptionsForm form;
    form.show();
    form.StylesEditor()->ElementTypeComboBox->setCurrentIndex(1);
    form.StylesEditor()->WipeComboBox->setCurrentIndex(5);
    form.accept();
  }
  EXPECT_TRUE(std::filesystem::exists(TOptionsForm::PrefStylesFileName()));
  TOptionsForm again;
  ASSERT_NE(again.PrefStyles().FindOwnStyle(2), nullptr);
  EXPECT_EQ(again.PrefStyles().GetStyle(2)->WipeIdx, 5);
  EXPECT_EQ(again.PrefStyles().GetStyle(2)->FontName, "Times New Roman");
}

// Without a styles file, re-reading the file cannot undo an edit: Cancel restores the styles the
// dialog opened with.
TEST(OptionsForm, CancelRestoresTheStylesTheDialogOpenedWith) {
  TOptionsForm form;
  form.show();
  form.StylesEditor()->ElementTypeComboBox->setCurrentIndex(2);
  form.StylesEditor()->WipeComboBox->setCurrentIndex(3);
  ASSERT_NE(form.PrefStyles().FindOwnStyle(3), nullptr);
  form.reject();
  // Reject drops the own style the edit created, so style 3 falls back to the inherited wipe 0,
  // and no styles file is written.
  EXPECT_EQ(form.PrefStyles().FindOwnStyle(3), nullptr);
  EXPECT_EQ(form.PrefStyles().GetStyle(3)->WipeIdx, 0);
  EXPECT_FALSE(std::filesystem::exists(TOptionsForm::PrefStylesFileName()));
}

// The accepted wipe for style 1 is written to the file, so a later rejected edit restores that
// saved value and not the default.
TEST(OptionsForm, CancelKeepsStylesThatWereSavedBefore) {
  {
    TOptionsForm form;
    form.show();
    form.StylesEditor()->WipeComboBox->setCurrentIndex(2);  // Headline
    form.accept();
  }
  TOptionsForm form;
  form.show();
  form.StylesEditor()->WipeComboBox->setCurrentIndex(7);
  form.reject();
  EXPECT_EQ(form.PrefStyles().GetStyle(1)->WipeIdx, 2);
}

}  // namespace
