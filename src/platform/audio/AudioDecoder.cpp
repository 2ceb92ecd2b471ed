#include "platform/audio/AudioDecoder.h"

#include <sndfile.h>

#include <algorithm>

#include "platform/audio/AudioErrors.h"
#include "platform/audio/MediaFile.h"

namespace vl {

namespace {
constexpr int64_t kBlockFrames = 4096;
// Rates outside this range are damaged headers, not sound.
constexpr int kMinRate = 1000;
constexpr int kMaxRate = 768000;
}  // namespace

AudioDecoder::AudioDecoder(const std::string& path, int outRate)
    : handle_(OpenMediaFile(path, "sound file")), path_(path), outRate_(outRate) {
  SF_INFO info{};
  // The descriptor stays ours: it is closed with the decoder, after libsndfile let go of it.
  file_ = sf_open_fd(handle_.Fd(), SFM_READ, &info, SF_FALSE);
  if (!file_) throw EAudioFileError("Cannot open the sound file \"" + path + "\": " + sf_strerror(nullptr));
  if (info.samplerate < kMinRate || info.samplerate > kMaxRate || info.channels < 1) {
    sf_close(file_);
    file_ = nullptr;
    throw EAudioFileError("The sound file \"" + path + "\" has an unusable format.");
  }
  srcRate_ = info.samplerate;
  srcChannels_ = info.channels;
  srcFrames_ = std::max<int64_t>(0, info.frames);
  readBuf_.resize(static_cast<size_t>(kBlockFrames) * srcChannels_);
}

AudioDecoder::~AudioDecoder() {
  if (file_) sf_close(file_);
}

int64_t AudioDecoder::LengthFrames() const {
  // Output frames n with n * srcRate / outRate < srcFrames.
  return (srcFrames_ * outRate_ + srcRate_ - 1) / srcRate_;
}

void AudioDecoder::Rewind() {
  sf_seek(file_, 0, SEEK_SET);
  outIndex_ = 0;
  windowBase_ = 0;
  windowCount_ = 0;
  window_.clear();
  sourceEnded_ = false;
}

// Makes source frame `index` available in the window; false when the file ends before it.
bool AudioDecoder::EnsureSource(int64_t index) {
  while (index >= windowBase_ + windowCount_) {
    if (sourceEnded_) return false;
    // Keep the last frame (the left neighbour of the next interpolation) and drop the rest.
    if (windowCount_ > 1) {
      const int64_t drop = windowCount_ - 1;
      window_.erase(window_.begin(), window_.begin() + drop * 2);
      windowBase_ += drop;
      windowCount_ = 1;
    }
    const sf_count_t got = sf_readf_float(file_, readBuf_.data(), kBlockFrames);
    if (got <= 0) {
      sourceEnded_ = true;
      return false;
    }
    for (sf_count_t i = 0; i < got; ++i) {
      const float* f = &readBuf_[static_cast<size_t>(i) * srcChannels_];
      window_.push_back(f[0]);
      window_.push_back(srcChannels_ > 1 ? f[1] : f[0]);
    }
    windowCount_ += got;
  }
  return index >= windowBase_;
}

size_t AudioDecoder::Read(float* out, size_t frames) {
  size_t done = 0;
  while (done < frames) {
    // Exact integer position: source frame i plus frac/outRate of the way to i + 1.
    const int64_t pos = outIndex_ * srcRate_;
    const int64_t i = pos / outRate_;
    const int64_t frac = pos % outRate_;
    if (!EnsureSource(i)) break;
    const float* a = &window_[static_cast<size_t>(i - windowBase_) * 2];
    const float* b = a;
    if (frac != 0 && EnsureSource(i + 1)) {
      a = &window_[static_cast<size_t>(i - windowBase_) * 2];  // the window may have moved
      b = &window_[static_cast<size_t>(i + 1 - windowBase_) * 2];
    }
    const float t = static_cast<float>(frac) / static_cast<float>(outRate_);
    out[done * 2] = a[0] + (b[0] - a[0]) * t;
    out[done * 2 + 1] = a[1] + (b[1] - a[1]) * t;
    ++done;
    ++outIndex_;
  }
  return done;
}

}  // namespace vl
