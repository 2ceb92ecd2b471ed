/*
 * Extends the base thumbnail form with audio controls placed in its SpecificGroupBox. Each control
 * is bound by field name to the page's record buffer, so edits land in the table that the page
 * loads and saves.
 */
#include "editor/pages/AudioSettingsEditF_Prj.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "platform/widgets/RecordBinders.h"
#include "platform/widgets/kestroDBAware.h"

TEditAudioSettingsForm::TEditAudioSettingsForm(std::unique_ptr<TAudioSettingsPage> page, QWidget* parent)
    : TEditThumbnailForm(std::move(page), false, parent) {
  setObjectName("EditAudioSettingsForm");
  vl::RecordBuffer& table = Page().Table();
  // Bound to Volume but hidden and never added to a layout. Only the second-channel box goes into
  // SpecificLayout.
  VolumeDBTrackBar = new TksDBTrackBar(SpecificGroupBox);
  VolumeDBTrackBar->setObjectName("VolumeDBTrackBar");
  VolumeDBTrackBar->SetDataSource(&table);
  VolumeDBTrackBar->SetDataField("Volume");
  VolumeDBTrackBar->hide();

  SecondChannelDBCheckBox = new QCheckBox("Play in &second channel", SpecificGroupBox);
  SecondChannelDBCheckBox->setObjectName("SecondChannelDBCheckBox");
  // The binder ties the box to SecondChannelSelected; the pointer is not kept.
  new vl::CheckBoxBinder(SecondChannelDBCheckBox, &table, "SecondChannelSelected");
  SpecificLayout->addWidget(SecondChannelDBCheckBox);

  FadeOutPreviousOnDBCheckBox = new QCheckBox("&Fade out previous audio", SpecificGroupBox);
  FadeOutPreviousOnDBCheckBox->setObjectName("FadeOutPreviousOnDBCheckBox");
  new vl::CheckBoxBinder(FadeOutPreviousOnDBCheckBox, &table, "FadeOutPreviousOn");
  // The fade-out box stays bound but is both disabled and hidden.
  FadeOutPreviousOnDBCheckBox->setEnabled(false);
  FadeOutPreviousOnDBCheckBox->hide();
}
