/*
 * Plays one sound at a time through a media player made on first use, and turns its starts, stops
 * and the player's own notices into OnChanged calls, holding those notices back while Stop works.
 */
#include "editor/base/AudioPreview_VL.h"

#include "platform/audio/MidiPlayer_VL.h"

TAudioPreview::TAudioPreview() = default;

TAudioPreview::~TAudioPreview() {
  // The listener may be gone already: the player's last notices go nowhere.
  OnChanged = nullptr;
}

void TAudioPreview::Play(const std::string& fileName) {
  Stop();
  if (!player_) {
    player_ = std::make_unique<TksMediaPlayer>();
    player_->OnNotify = [this](TksMediaPlayer&) {
      if (!stopping_) Changed();
    };
  }
  player_->FileName = fileName;
  player_->Open();
  player_->Play();
  Changed();
}

void TAudioPreview::Stop() {
  if (!Playing()) return;
  stopping_ = true;
  try {
    player_->Stop();
    player_->Close();
  } catch (...) {
    stopping_ = false;
    throw;
  }
  stopping_ = false;
  Changed();
}

bool TAudioPreview::Playing() const {
  return player_ && player_->GetMode() == mpPlaying;
}

void TAudioPreview::Changed() {
  if (OnChanged) OnChanged();
}
