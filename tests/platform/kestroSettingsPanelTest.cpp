/*
 * Tests the settings panel, which saves the state of each control it holds to the user store and
 * restores it. Each control gets the section "Settings for <form>.<panel>.<path>", with a key per
 * kind: Checked, ItemIndex, Caption or Text. The first Restore writes the designed states and sets
 * "Saved" in the form's section. Later Restores read the stored values back, and Snapshot writes
 * the current ones. A panel needs a parent form and a ProductName, or it raises a precondition
 * fault.
 */
#include "platform/widgets/kestroSettingsPanel.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <memory>

#include "ScriptedDialogService.h"
#include "pool/Exceptions.h"
#include "pool/UserStore.h"

namespace {

// A form with a settings panel holding one control of each kind, one of them inside a group.
struct OptionsForm {
  // The combo sits inside Group, so its path gains that level, and the radio box starts with R0
  // selected.
  OptionsForm() {
    form.setObjectName("OptionsForm");
    panel = new TksSettingsPanel(&form);
    panel->setObjectName("Panel");
    panel->CompanyName = "kestro";
    panel->ProductName = "Vellumark";
    check = new QCheckBox(panel);
    check->setObjectName("Check");
    auto* group = new QGroupBox(panel);
    group->setObjectName("Group");
    combo = new QComboBox(group);
    combo->setObjectName("Combo");
    combo->addItems({"a", "b", "c"});
    label = new QLabel("designed", panel);
    label->setObjectName("Label");
    edit = new QLineEdit("text", panel);
    edit->setObjectName("Edit");
    radios = new QGroupBox(panel);
    radios->setObjectName("Radios");
    for (const char* name : {"R0", "R1", "R2"}) {
      auto* r = new QRadioButton(radios);
      r->setObjectName(name);
    }
    TksSettingsPanel::SetRadioGroupIndex(radios, 0);
  }
  QWidget form;
  TksSettingsPanel* panel;
  QCheckBox* check;
  QComboBox* combo;
  QLabel* label;
  QLineEdit* edit;
  QGroupBox* radios;
};

// The radio selection is stored once, as ItemIndex on the group box, and not per button.
TEST(SettingsPanel, FirstRestoreSavesTheDesignedStates) {
  vl::test::ScopedScriptedDialogs dialogs;
  OptionsForm f;
  f.panel->Restore();
  vl::UserStore store("Software\\kestro\\Vellumark");
  EXPECT_TRUE(store.ReadBool("OptionsForm", "Saved", false));
  EXPECT_EQ(store.ReadString("Settings for OptionsForm.Panel.Label", "Caption", ""), "designed");
  EXPECT_EQ(store.ReadInteger("Settings for OptionsForm.Panel.Group.Combo", "ItemIndex", -5), 0);
  EXPECT_EQ(store.ReadString("Settings for OptionsForm.Panel.Edit", "Text", ""), "text");
  EXPECT_EQ(store.ReadInteger("Settings for OptionsForm.Panel.Radios", "ItemIndex", -5), 0);
  EXPECT_FALSE(store.ReadBool("Settings for OptionsForm.Panel.Check", "Checked", true));
}

// Label text is saved too, so a caption set by code comes back in a fresh form.
TEST(SettingsPanel, SnapshotThenRestoreInANewForm) {
  vl::test::ScopedScriptedDialogs dialogs;
  {
    OptionsForm f;
    f.panel->Restore();
    f.check->setChecked(true);
    f.combo->setCurrentIndex(2);
    f.label->setText("changed by code");
    f.edit->setText("typed");
    TksSettingsPanel::SetRadioGroupIndex(f.radios, 2);
    f.panel->Snapshot();
  }
  OptionsForm again;
  again.panel->Restore();
  EXPECT_TRUE(again.check->isChecked());
  EXPECT_EQ(again.combo->currentIndex(), 2);
  EXPECT_EQ(again.label->text(), "changed by code");
  EXPECT_EQ(again.edit->text(), "typed");
  EXPECT_EQ(TksSettingsPanel::RadioGroupIndex(again.radios), 2);
}

// A second Restore with no Snapshot in between discards the unsaved edits.
TEST(SettingsPanel, CancelledChangesComeBackFromTheStore) {
  vl::test::ScopedScriptedDialogs dialogs;
  OptionsForm f;
  f.panel->Restore();
  f.check->setChecked(true);
  f.edit->setText("not confirmed");
  f.panel->Restore();
  EXPECT_FALSE(f.check->isChecked());
  EXPECT_EQ(f.edit->text(), "text");
}

// An index of 99 against three items clears the selection to −1 instead of clamping.
TEST(SettingsPanel, StoredIndexOutOfRangeSelectsNothing) {
  vl::test::ScopedScriptedDialogs dialogs;
  OptionsForm f;
  f.panel->Restore();
  vl::UserStore("Software\\kestro\\Vellumark")
      .WriteInteger("Settings for OptionsForm.Panel.Group.Combo", "ItemIndex", 99);
  f.panel->Restore();
  EXPECT_EQ(f.combo->currentIndex(), -1);
}

// Messages accumulate, so the first fault's text is at index 0 and the second's at index 1.
// Answering No turns each fault into an Exception.
TEST(SettingsPanel, PanelWithoutFormOrProductIsAPreconditionFault) {
  vl::test::ScopedScriptedDialogs dialogs;
  TksSettingsPanel loose;
  loose.ProductName = "Vellumark";
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_THROW(loose.Restore(), Exception);
  EXPECT_NE(dialogs->MessageTexts().at(0).find("owner is not a form"), std::string::npos);

  OptionsForm f;
  f.panel->ProductName.clear();
  dialogs->AnswerMessage(vl::ModalResult::No);
  EXPECT_THROW(f.panel->GetIniLocation(), Exception);
  EXPECT_NE(dialogs->MessageTexts().at(1).find("no productname"), std::string::npos);
}

// The leading and trailing backslashes of the company name would double up with the separators.
// They collapse to single ones, and the location starts with a backslash.
TEST(SettingsPanel, IniLocationCollapsesBackslashes) {
  TksSettingsPanel panel;
  panel.CompanyName = "\\kestro\\";
  panel.ProductName = "Vellumark";
  EXPECT_EQ(panel.GetIniLocation(), "\\Software\\kestro\\Vellumark");
}

}  // namespace
