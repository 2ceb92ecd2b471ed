/*
 * Gives the rest of the editor typed access to the Preferences dialog's controls. Every getter
 * reads the form's control at call time and every setter writes straight into it, so answers
 * always match what the dialog shows now. Nothing is cached here. Save only hands over to the
 * form's saved panel to snapshot the controls.
 */
#include "editor/main/Preferences_VL.h"

#include <QCheckBox>
#include <QLineEdit>

#include "editor/main/OptionsF_VL.h"
#include "platform/widgets/kestroSettingsPanel.h"
#include "pool/kestroStrings.h"

// Size, style and row count come from the form's own getters rather than from a control read here.
TThumbSize Preferences::ThumbnailSize() const {
  return form_.GetThumbnailSize();
}
void Preferences::SetThumbnailSize(const TThumbSize& size) {
  form_.SetThumbnailSize(size);
}
int Preferences::ThumbnailStyle() const {
  return form_.GetThumbnailStyle();
}
bool Preferences::ShowAssociatedIcons() const {
  return form_.ShowWindowsAssociatedIconsCheckBox->isChecked();
}
int Preferences::MaxRows() const {
  return form_.GetMaxRows();
}
bool Preferences::RealGfxInThumbnails() const {
  return form_.RealGfxInThumbnailsCheckBox->isChecked();
}
bool Preferences::AutoEnhanceOnZoomRect() const {
  // The same check box feeds the AutoEnhanceOnZoomRect field of ReadViewerPreferences, so both
  // always agree.
  return form_.AutoEnableQnhancedZoomQualityCheckBox->isChecked();
}
bool Preferences::DualView() const {
  return form_.DualViewCheckBox->isChecked();
}
bool Preferences::LoadLastProjectAtStartup() const {
  return form_.LoadLastPrjAtStartupCheckBox->isChecked();
}
bool Preferences::AutoCreateProjectAtStartup() const {
  return form_.AutoCreateEmptyPrjAtStartupCheckBox->isChecked();
}
bool Preferences::HideIrrelevantMenus() const {
  return form_.HideMenuesCheckBox->isChecked();
}
bool Preferences::SaveStartupFolderAtExit() const {
  return form_.SaveStartupFolderAtExitCheckBox->isChecked();
}
bool Preferences::FullscreenPreviewDefault() const {
  return form_.FullscreenDefaultCheckBox->isChecked();
}

bool Preferences::AutoPreview() const {
  return form_.AutoPreviewCheckBox->isChecked();
}
// A free function so that a form can be read without a Preferences wrapper. Each field copies one
// check box as it is at the call, and no field has a default of its own.
TViewerPreferences ReadViewerPreferences(const TOptionsForm& form) {
  TViewerPreferences v;
  v.EnlargeToFit = form.EnlargeToFitCheckBox->isChecked();
  v.ShrinkToFit = form.ShrinkToFitCheckBox->isChecked();
  v.Quality = form.EnhancedZoomQualityCheckBox->isChecked();
  v.Center = form.CenterCheckBox->isChecked();
  v.Tile = form.TileCheckBox->isChecked();
  v.QuitOnClick = form.QuitOnClickCheckBox->isChecked();
  v.ShowMenu = form.ShowMenuCheckBox->isChecked();
  v.EmbedWhenClosed = form.EmbedCheckBox->isChecked();
  v.DualView = form.DualViewCheckBox->isChecked();
  v.AutoEnhanceOnZoomRect = form.AutoEnableQnhancedZoomQualityCheckBox->isChecked();
  return v;
}

TViewerPreferences Preferences::ViewerPreferences() const {
  return ReadViewerPreferences(form_);
}

std::string Preferences::LastProject() const {
  // Text goes through the display conversion helpers both ways, so a name set by SetLastProject
  // reads back through the matching conversion.
  return vl::FromDisplayQString(form_.LastPrjEdit->text());
}
void Preferences::SetLastProject(const std::string& fileName) {
  form_.LastPrjEdit->setText(vl::ToDisplayQString(fileName));
}
std::string Preferences::StartupFolder() const {
  return vl::FromDisplayQString(form_.StartupFolderEdit->text());
}
void Preferences::SetStartupFolder(const std::string& folder) {
  form_.StartupFolderEdit->setText(vl::ToDisplayQString(folder));
}

// The method is const, but form_ is a reference, so callers get styles they can change.
TElementStyles& Preferences::PrefStyles() const {
  return form_.PrefStyles();
}

void Preferences::Save() const {
  // The controls' states are stored by the saved panel, not by this class.
  form_.SavedPanel->Snapshot();
}
