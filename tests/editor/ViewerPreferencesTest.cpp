// The previewer takes its settings from the preferences dialog's check boxes, one to one.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "editor/main/OptionsF_VL.h"
#include "editor/main/Preferences_VL.h"

namespace {

TEST(ViewerPreferencesTest, EachSettingComesFromItsCheckBox) {
  TOptionsForm form;
  struct Case {
    QCheckBox* box;
    // A pointer to a bool member, so one loop can read any preference field out of the result of
    // ReadViewerPreferences.
    bool TViewerPreferences::*field;
  };
  const Case cases[] = {
      {form.EnlargeToFitCheckBox, &TViewerPreferences::EnlargeToFit},
      {form.ShrinkToFitCheckBox, &TViewerPreferences::ShrinkToFit},
      {form.EnhancedZoomQualityCheckBox, &TViewerPreferences::Quality},
      {form.CenterCheckBox, &TViewerPreferences::Center},
      {form.TileCheckBox, &TViewerPreferences::Tile},
      {form.QuitOnClickCheckBox, &TViewerPreferences::QuitOnClick},
      {form.ShowMenuCheckBox, &TViewerPreferences::ShowMenu},
      {form.EmbedCheckBox, &TViewerPreferences::EmbedWhenClosed},
      {form.DualViewCheckBox, &TViewerPreferences::DualView},
      {form.AutoEnableQnhancedZoomQualityCheckBox, &TViewerPreferences::AutoEnhanceOnZoomRect},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box->text().toStdString());
    // Each box is tried both checked and unchecked, so a field tied to the wrong box or stuck at
    // one value fails for at least one of the two.
    for (const bool on : {true, false}) {
      c.box->setChecked(on);
      EXPECT_EQ(ReadViewerPreferences(form).*c.field, on);
    }
  }
}

}  // namespace
