#pragma once
// TEditAudioSettingsForm: the settings page of sound, MIDI and audio slides, the base page without
// the flow group plus the second channel switch (the volume and fade-out controls stay hidden).

#include "editor/pages/AudioSettingsPage_VL.h"
#include "editor/pages/EditThumbnailF.h"

class TksDBTrackBar;

class TEditAudioSettingsForm : public TEditThumbnailForm {
 public:
  TEditAudioSettingsForm(std::unique_ptr<TAudioSettingsPage> page, QWidget* parent = nullptr);

  TksDBTrackBar* VolumeDBTrackBar;
  QCheckBox* SecondChannelDBCheckBox;
  QCheckBox* FadeOutPreviousOnDBCheckBox;
};
