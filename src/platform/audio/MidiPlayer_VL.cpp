/*
 * Implements an MCI-style player on one mixer channel: Open picks MIDI or decoded audio, creates
 * the mixer the first time and a new channel each time, and the later commands act on that
 * channel. Times come in and go out as milliseconds and are converted with the mixer's rate. Each
 * command reads the one-shot overrides, then clears them before acting. A notification is pending
 * from Play until the channel ends, or until Stop, Close or a new Play reports it aborted or
 * superseded.
 */
#include "platform/audio/MidiPlayer_VL.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/audio/AudioErrors.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/MidiSource.h"

namespace {

// The extension is compared in lower case, so song.MID counts as MIDI.
bool IsMidiFile(const std::string& name) {
  std::string ext = std::filesystem::path(name).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext == ".mid" || ext == ".midi" || ext == ".rmi" || ext == ".kar";
}

const char* const kNoDevice = "No MCI device open";
const char* const kNoVideo = "This device type is not supported: only sound files can be previewed.";

}  // namespace

TksMediaPlayer::TksMediaPlayer() = default;

TksMediaPlayer::~TksMediaPlayer() {
  // Cleared first, so the aborted notification Close may send reaches no handler during
  // destruction.
  OnNotify = nullptr;
  Close();
}

void TksMediaPlayer::ClearOverrides() {
  Wait.reset();
  Notify.reset();
  From.reset();
  To.reset();
}

void TksMediaPlayer::RequireOpen() const {
  if (!opened_) throw EMCIDeviceError(kNoDevice);
}

void TksMediaPlayer::Notified(TMPNotifyValues value) {
  notifyPending_ = false;
  notifyValue_ = value;
  if (OnNotify) OnNotify(*this);
}

void TksMediaPlayer::Open() {
  if (opened_) Close();
  // Read before ClearOverrides; for Open, notifying is off unless asked for.
  const bool notify = Notify.value_or(false);
  ClearOverrides();
  try {
    const bool midi = DeviceType == dtSequencer || (DeviceType == dtAutoSelect && IsMidiFile(FileName));
    // An explicit device type other than sequencer or wave audio is refused.
    if (!midi && DeviceType != dtAutoSelect && DeviceType != dtWaveAudio) throw EMCIDeviceError(kNoVideo);
    if (!mixer_) {
      auto mixer = std::make_unique<vl::AudioMixer>();
      mixer->OpenDevice();
      mixer_ = std::move(mixer);
    }
    auto channel = mixer_->NewChannel();
    if (midi) {
      channel->Open(std::make_unique<vl::MidiSource>(FileName, vl::FindSoundFont(vl::GeneralMidiSoundFonts()),
                                                     mixer_->Rate()));
    } else {
      channel->Open(FileName);
    }
    channel->SetOnEnd([this] {
      if (notifyPending_) Notified(nvSuccessful);
    });
    channel_ = std::move(channel);
  } catch (const EMCIDeviceError&) {
    throw;
  } catch (const Exception& e) {
    // When anything in the try block throws, opened_ stays false.
    throw EMCIDeviceError(e.Message().empty() ? std::string("Unknown error code") : e.Message());
  }
  opened_ = true;
  error_ = 0;
  // A tenth of the length: a 95000 ms file jumps 9500 ms.
  jumpLength_ = GetLength() / 10;
  if (notify) Notified(nvSuccessful);
}

void TksMediaPlayer::Close() {
  ClearOverrides();
  if (!opened_) return;
  if (notifyPending_) Notified(nvAborted);
  channel_.reset();
  opened_ = false;
}

void TksMediaPlayer::Play() {
  RequireOpen();
  const bool wait = Wait.value_or(false);
  const bool notify = Notify.value_or(true);
  const std::optional<int64_t> from = From;
  const std::optional<int64_t> to = To;
  ClearOverrides();
  // Only a plain Play rewinds from the end; a From or To range is played as given.
  if (AutoRewind && !from && !to && GetPosition() >= GetLength()) Rewind();
  if (notifyPending_) Notified(nvSuperseded);
  const int rate = mixer_->Rate();
  // Milliseconds to frames, negatives clamped to 0: 1500 ms at 44100 Hz is 66150 frames.
  if (from) channel_->SetPosition(std::max<int64_t>(0, *from) * rate / 1000);
  channel_->SetEndFrame(to ? std::max<int64_t>(0, *to) * rate / 1000 : -1);
  // Set before the channel starts, so the end callback set in Open finds it.
  notifyPending_ = notify;
  channel_->Play();
  if (wait) {
    // The caller asked to wait: the end is reached without the event loop.
    while (channel_->GetState() == vl::MixerChannel::State::Playing)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    if (notifyPending_) Notified(nvSuccessful);
  }
}

void TksMediaPlayer::Stop() {
  RequireOpen();
  ClearOverrides();
  // Stopping keeps the position, like the device does; Rewind goes back to the start.
  const int64_t position = channel_->PositionFrames();
  if (notifyPending_) Notified(nvAborted);
  channel_->Stop();
  // The channel's Stop returns to the first frame, which Rewind relies on, so the saved position
  // is put back.
  channel_->SetPosition(position);
}

void TksMediaPlayer::Rewind() {
  RequireOpen();
  ClearOverrides();
  channel_->Stop();
}

int TksMediaPlayer::GetMode() const {
  if (!opened_) return mpNotReady;
  switch (channel_->GetState()) {
    case vl::MixerChannel::State::Playing:
      return mpPlaying;
    case vl::MixerChannel::State::Paused:
      return mpPaused;
    case vl::MixerChannel::State::Stopped:
      break;
  }
  return mpStopped;
}

int64_t TksMediaPlayer::GetLength() const {
  RequireOpen();
  // Integer division truncates: 44099 frames at 44100 Hz report 999 ms.
  return channel_->LengthFrames() * 1000 / mixer_->Rate();
}

int64_t TksMediaPlayer::GetPosition() const {
  // Unlike GetLength, a closed player answers 0 instead of raising.
  if (!opened_) return 0;
  return channel_->PositionFrames() * 1000 / mixer_->Rate();
}
