/*
 * Builds a TViewerPreferences from the preferences dialog, reading each of its ten check boxes
 * into the matching field. The result is a snapshot of the boxes at the time of the call.
 */
#include "editor/viewers/ViewerHost_VL.h"

#include <QCheckBox>

#include "editor/main/OptionsF_VL.h"

TViewerPreferences ReadViewerPreferences(const TOptionsForm& form) {
  TViewerPreferences p;
  p.EnlargeToFit = form.EnlargeToFitCheckBox->isChecked();
  p.ShrinkToFit = form.ShrinkToFitCheckBox->isChecked();
  p.Quality = form.EnhancedZoomQualityCheckBox->isChecked();
  p.Center = form.CenterCheckBox->isChecked();
  p.Tile = form.TileCheckBox->isChecked();
  p.QuitOnClick = form.QuitOnClickCheckBox->isChecked();
  p.ShowMenu = form.ShowMenuCheckBox->isChecked();
  p.EmbedWhenClosed = form.EmbedCheckBox->isChecked();
  p.DualView = form.DualViewCheckBox->isChecked();
  p.AutoEnhanceOnZoomRect = form.AutoEnableQnhancedZoomQualityCheckBox->isChecked();
  return p;
}
