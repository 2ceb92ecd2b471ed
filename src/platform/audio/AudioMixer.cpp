#include "platform/audio/AudioMixer.h"

#include <SDL.h>

#include <QCoreApplication>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioErrors.h"

namespace vl {

namespace {
constexpr int64_t kFeedFrames = 2048;
constexpr int kSilent = -10000;
// How long a blocking render waits for a feeder before it gives up and plays silence.
constexpr auto kUnderrunWait = std::chrono::seconds(5);
}  // namespace

float VolumeToGain(double hundredthsDb) {
  if (hundredthsDb <= kSilent) return 0.0f;
  if (hundredthsDb >= 0) return 1.0f;
  return static_cast<float>(std::pow(10.0, hundredthsDb / 2000.0));
}

struct ChannelCore : std::enable_shared_from_this<ChannelCore> {
  ChannelCore(int rateIn, bool blockIn) : rate(rateIn), block(blockIn) {
    ring.resize(static_cast<size_t>(std::max(rate / 2, static_cast<int>(kFeedFrames) * 2)) * 2);
  }

  const int rate;
  const bool block;

  // Guards the decoder. Held by the feeder while it decodes a block, and by every operation that
  // replaces or rewinds the decoder; those also change `epoch`, so the feeder never mixes files.
  std::mutex decoderMutex;
  std::unique_ptr<AudioSource> decoder;

  // Guards everything below; the render path holds it only briefly.
  std::mutex m;
  std::condition_variable feedCv;
  std::condition_variable dataCv;
  std::vector<float> ring;
  size_t readPos = 0;
  size_t count = 0;  // frames in the ring
  bool eof = false;
  uint64_t epoch = 0;
  MixerChannel::State state = MixerChannel::State::Stopped;
  bool hasFile = false;
  int64_t position = 0;
  int64_t endFrame = -1;
  int64_t length = 0;
  double vol = 0;
  double volTarget = 0;
  double volStep = 0;
  int64_t rampLeft = 0;
  uint64_t generation = 0;
  bool endPending = false;
  uint64_t endGeneration = 0;
  std::function<void()> onEnd;
  bool quit = false;
  std::thread feeder;

  size_t Capacity() const { return ring.size() / 2; }

  // Called with both mutexes held: empties the buffer for a new decoder position.
  void ResetBufferLocked(int64_t newPosition) {
    readPos = 0;
    count = 0;
    eof = false;
    ++epoch;
    position = newPosition;
    endPending = false;
    ++generation;
  }

  void FeedLoop() {
    std::vector<float> block(static_cast<size_t>(kFeedFrames) * 2);
    for (;;) {
      {
        std::unique_lock lock(m);
        // Asleep until there is something to do: every change that makes one (a file opened, played,
        // stopped or moved, room made in the buffer, an end, the channel's end) wakes it.
        feedCv.wait(lock, [&] {
          return quit || endPending || (hasFile && !eof && Capacity() - count >= kFeedFrames);
        });
        if (quit) return;
        if (endPending) {
          endPending = false;
          const uint64_t gen = endGeneration;
          lock.unlock();
          PostEnd(gen);
          continue;
        }
      }
      std::lock_guard decoderLock(decoderMutex);
      uint64_t myEpoch;
      {
        std::lock_guard lock(m);
        if (!(hasFile && !eof && Capacity() - count >= kFeedFrames) || !decoder) continue;
        myEpoch = epoch;
      }
      const size_t got = decoder->Read(block.data(), kFeedFrames);
      {
        std::lock_guard lock(m);
        if (myEpoch != epoch) continue;
        size_t writePos = (readPos + count) % Capacity();
        for (size_t i = 0; i < got; ++i) {
          ring[writePos * 2] = block[i * 2];
          ring[writePos * 2 + 1] = block[i * 2 + 1];
          writePos = (writePos + 1) % Capacity();
        }
        count += got;
        if (got < static_cast<size_t>(kFeedFrames)) eof = true;
      }
      dataCv.notify_all();
    }
  }

  // Delivers an end event of generation `gen` on the Qt main thread; dropped when stale.
  void PostEnd(uint64_t gen) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    std::weak_ptr<ChannelCore> weak = weak_from_this();
    QMetaObject::invokeMethod(
        app,
        [weak, gen] {
          std::shared_ptr<ChannelCore> core = weak.lock();
          if (!core) return;
          std::function<void()> handler;
          {
            std::lock_guard lock(core->m);
            if (gen != core->generation || core->state != MixerChannel::State::Stopped) return;
            handler = core->onEnd;
          }
          if (handler) handler();
        },
        Qt::QueuedConnection);
  }

  // Called with `m` held by the render path.
  void EndLocked() {
    state = MixerChannel::State::Stopped;
    // At the file's own end the true length is known (some headers only estimate it).
    if (endFrame < 0 || position < endFrame) length = position;
    endPending = true;
    endGeneration = generation;
    feedCv.notify_all();
  }

  void MixInto(float* out, int frames) {
    std::unique_lock lock(m);
    int done = 0;
    while (done < frames && state == MixerChannel::State::Playing) {
      if (endFrame >= 0 && position >= endFrame) {
        EndLocked();
        break;
      }
      if (count == 0) {
        if (eof) {
          EndLocked();
          break;
        }
        if (!block) break;  // an underrun plays silence; the feeder catches up
        feedCv.notify_all();
        if (!dataCv.wait_for(lock, kUnderrunWait,
                             [&] { return count > 0 || eof || state != MixerChannel::State::Playing; }))
          break;
        continue;
      }
      int64_t n = std::min<int64_t>(frames - done, static_cast<int64_t>(count));
      if (endFrame >= 0) n = std::min(n, endFrame - position);
      for (int64_t i = 0; i < n; ++i) {
        if (rampLeft > 0) {
          vol += volStep;
          if (--rampLeft == 0) vol = volTarget;
        }
        const float gain = VolumeToGain(vol);
        out[(done + i) * 2] += ring[readPos * 2] * gain;
        out[(done + i) * 2 + 1] += ring[readPos * 2 + 1] * gain;
        readPos = (readPos + 1) % Capacity();
      }
      count -= static_cast<size_t>(n);
      position += n;
      done += static_cast<int>(n);
    }
    // The feeder is woken only when it has something to decode: a channel without a file, or whose
    // file is read to its end, is mixed on every device callback and would wake it each time.
    if (hasFile && !eof && Capacity() - count >= kFeedFrames) feedCv.notify_all();
  }
};

struct MixerState {
  MixerState(int rateIn, bool blockIn) : rate(rateIn), block(blockIn) {}
  const int rate;
  const bool block;
  std::mutex m;
  std::vector<std::shared_ptr<ChannelCore>> channels;

  void Render(float* out, int frames) {
    std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
    std::lock_guard lock(m);
    for (auto& channel : channels) channel->MixInto(out, frames);
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }

  static void Callback(void* userdata, Uint8* stream, int len) {
    static_cast<MixerState*>(userdata)->Render(reinterpret_cast<float*>(stream),
                                               len / static_cast<int>(2 * sizeof(float)));
  }
};

// ---- MixerChannel ----

MixerChannel::MixerChannel(std::shared_ptr<MixerState> mixer)
    : mixer_(std::move(mixer)), core_(std::make_shared<ChannelCore>(mixer_->rate, mixer_->block)) {
  core_->feeder = std::thread([core = core_.get()] { core->FeedLoop(); });
  std::lock_guard lock(mixer_->m);
  mixer_->channels.push_back(core_);
}

MixerChannel::~MixerChannel() {
  {
    std::lock_guard lock(mixer_->m);
    std::erase(mixer_->channels, core_);
  }
  {
    std::lock_guard lock(core_->m);
    core_->quit = true;
    core_->onEnd = nullptr;
  }
  core_->feedCv.notify_all();
  core_->dataCv.notify_all();
  core_->feeder.join();
}

void MixerChannel::Open(const std::string& path) {
  // Stop first, so a file that cannot be opened leaves a silent channel, not the old file.
  Close();
  Attach(std::make_unique<AudioDecoder>(path, core_->rate));
}

void MixerChannel::Open(std::unique_ptr<AudioSource> source) {
  Close();
  if (source) Attach(std::move(source));
}

void MixerChannel::Close() {
  std::lock_guard decoderLock(core_->decoderMutex);
  std::lock_guard lock(core_->m);
  core_->decoder.reset();
  core_->hasFile = false;
  core_->state = State::Stopped;
  core_->endFrame = -1;
  core_->length = 0;
  core_->ResetBufferLocked(0);
}

void MixerChannel::Attach(std::unique_ptr<AudioSource> decoder) {
  {
    std::lock_guard decoderLock(core_->decoderMutex);
    std::lock_guard lock(core_->m);
    core_->length = decoder->LengthFrames();
    core_->decoder = std::move(decoder);
    core_->hasFile = true;
    core_->ResetBufferLocked(0);
  }
  core_->feedCv.notify_all();
}

void MixerChannel::Play() {
  {
    std::lock_guard lock(core_->m);
    if (!core_->hasFile || core_->state == State::Playing) return;
    if (core_->state == State::Stopped) ++core_->generation;
    core_->endPending = false;
    core_->state = State::Playing;
  }
  core_->feedCv.notify_all();
}

void MixerChannel::Pause() {
  std::lock_guard lock(core_->m);
  if (core_->state == State::Playing) core_->state = State::Paused;
}

void MixerChannel::Stop() {
  std::lock_guard decoderLock(core_->decoderMutex);
  std::lock_guard lock(core_->m);
  core_->state = State::Stopped;
  if (core_->decoder) core_->decoder->Rewind();
  core_->ResetBufferLocked(0);
  core_->feedCv.notify_all();
}

void MixerChannel::SetPosition(int64_t frame) {
  std::lock_guard decoderLock(core_->decoderMutex);
  frame = std::max<int64_t>(0, frame);
  int64_t reached = 0;
  if (core_->decoder) {
    core_->decoder->Rewind();
    std::vector<float> scratch(static_cast<size_t>(kFeedFrames) * 2);
    while (reached < frame) {
      const size_t got =
          core_->decoder->Read(scratch.data(), std::min<int64_t>(kFeedFrames, frame - reached));
      if (got == 0) break;
      reached += static_cast<int64_t>(got);
    }
  }
  std::lock_guard lock(core_->m);
  core_->ResetBufferLocked(reached);
  core_->feedCv.notify_all();
}

void MixerChannel::SetEndFrame(int64_t frame) {
  std::lock_guard lock(core_->m);
  core_->endFrame = frame;
}

void MixerChannel::SetVolume(int hundredthsDb) {
  std::lock_guard lock(core_->m);
  core_->vol = std::clamp(hundredthsDb, kSilent, 0);
  core_->rampLeft = 0;
}

void MixerChannel::FadeVolume(int from, int to, int ms) {
  std::lock_guard lock(core_->m);
  from = std::clamp(from, kSilent, 0);
  to = std::clamp(to, kSilent, 0);
  const int64_t frames = static_cast<int64_t>(std::max(ms, 0)) * core_->rate / 1000;
  core_->vol = frames > 0 ? from : to;
  core_->volTarget = to;
  core_->rampLeft = frames;
  core_->volStep = frames > 0 ? static_cast<double>(to - from) / static_cast<double>(frames) : 0.0;
}

MixerChannel::State MixerChannel::GetState() const {
  std::lock_guard lock(core_->m);
  return core_->state;
}

bool MixerChannel::HasFile() const {
  std::lock_guard lock(core_->m);
  return core_->hasFile;
}

int64_t MixerChannel::PositionFrames() const {
  std::lock_guard lock(core_->m);
  return core_->position;
}

int64_t MixerChannel::LengthFrames() const {
  std::lock_guard lock(core_->m);
  return core_->length;
}

void MixerChannel::SetOnEnd(std::function<void()> handler) {
  std::lock_guard lock(core_->m);
  core_->onEnd = std::move(handler);
}

// ---- AudioMixer ----

AudioMixer::AudioMixer(int rate, bool blockOnUnderrun)
    : state_(std::make_shared<MixerState>(std::clamp(rate, 8000, 192000), blockOnUnderrun)) {}

AudioMixer::~AudioMixer() {
  CloseDevice();
}

int AudioMixer::Rate() const {
  return state_->rate;
}

std::unique_ptr<MixerChannel> AudioMixer::NewChannel() {
  return std::unique_ptr<MixerChannel>(new MixerChannel(state_));
}

void AudioMixer::Render(float* out, int frames) {
  state_->Render(out, frames);
}

void AudioMixer::OpenDevice() {
  if (device_ != 0) return;
  // SDL would take SIGINT and SIGTERM for a quit event that no one here reads; the programs answer them.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) throw EAudioDeviceError(SDL_GetError());
  SDL_AudioSpec want{};
  want.freq = state_->rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &MixerState::Callback;
  want.userdata = state_.get();
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts to whatever the hardware wants.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    const std::string message = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    throw EAudioDeviceError(message);
  }
  device_ = id;
  SDL_PauseAudioDevice(id, 0);
}

void AudioMixer::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace vl
