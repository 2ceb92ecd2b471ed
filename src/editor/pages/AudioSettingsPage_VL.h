#pragma once
// The settings page of sound, MIDI and audio slides: the base page plus the volume, the second
// channel and the fade-out of the audio playing before.

#include "editor/pages/ThumbnailPage_VL.h"

class TAudioSettingsPage : public TThumbnailPage {
 public:
  // Audio slides have no time-out of their own.
  explicit TAudioSettingsPage(TPropTargets targets) : TThumbnailPage(std::move(targets), false) {}

 protected:
  void AddFields() override;
  void LoadFields() override;
  void SaveToList(TPropValueList& values) override;
};
