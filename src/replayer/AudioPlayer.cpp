/*
 * Puts the replayer's audio on the mixer: the player creates one mixer, and each channel takes one
 * mixer channel from it. Channels forward play, pause, stop, file, volume and end-handler calls,
 * and keep Paused and Volume themselves so both can be read without asking the mixer.
 */
#include "replayer/AudioPlayer.h"

#include "platform/audio/AudioMixer.h"
#include "pool/Assert.h"

TDSAudioPlayer::TDSAudioPlayer() : Mixer(std::make_unique<vl::AudioMixer>()) {}

TDSAudioPlayer::~TDSAudioPlayer() = default;

void TDSAudioPlayer::Init() {
  if (Mixer) Mixer->OpenDevice();
}

TAudioChannel::TAudioChannel(TDSAudioPlayer& owner) : Owner(owner) {
  if (owner.Mixer) MixerChannel = owner.Mixer->NewChannel();
}

TAudioChannel::~TAudioChannel() = default;

bool TAudioChannel::IsPlaying() const {
  return MixerChannel && MixerChannel->GetState() == vl::MixerChannel::State::Playing;
}

void TAudioChannel::Pause() {
  VL_ASSERT(MixerChannel, "Audio channel without mixer channel");
  MixerChannel->Pause();
  Paused = true;
}

void TAudioChannel::Play() {
  // Disabled is checked only here, so once audio is off Play and Resume do nothing, while Pause,
  // Stop and SetFile still reach the mixer channel.
  if (Owner.Disabled) return;
  VL_ASSERT(MixerChannel, "Audio channel without mixer channel");
  MixerChannel->Play();
  Paused = false;
}

void TAudioChannel::Resume() {
  VL_ASSERT(MixerChannel, "Audio channel without mixer channel");
  VL_ASSERT(Paused, "Audio channel resumed while not paused");
  Play();
}

void TAudioChannel::SetFile(const std::string& fileName) {
  FileName = fileName;
  VL_ASSERT(MixerChannel, "Audio channel without mixer channel");
  Paused = false;
  MixerChannel->Open(fileName);
}

void TAudioChannel::SetOnEnd(std::function<void()> handler) {
  OnEnd = std::move(handler);
  // The handler is also kept in OnEnd; without a mixer channel it is only stored.
  if (MixerChannel) MixerChannel->SetOnEnd(OnEnd);
}

void TAudioChannel::SetVolume(int volume) {
  if (MixerChannel) MixerChannel->SetVolume(volume);
  Volume = volume;
}

void TAudioChannel::FadeVolume(int from, int to, int ms) {
  if (MixerChannel) MixerChannel->FadeVolume(from, to, ms);
  // Volume takes the fade's target at once, so GetVolume reports `to` while the mixer is still
  // fading.
  Volume = to;
}

void TAudioChannel::Stop() {
  VL_ASSERT(MixerChannel, "Audio channel without mixer channel");
  MixerChannel->Stop();
  // A stopped channel is no longer paused: nothing may resume it later.
  Paused = false;
}
