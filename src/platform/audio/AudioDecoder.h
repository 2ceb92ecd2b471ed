#pragma once
// Reads a sound file (WAV, MP3, OGG, FLAC: whatever libsndfile reads) as interleaved stereo float
// frames at a fixed output rate. Mono is spread to both sides, extra channels are dropped, and the
// rate is converted by linear interpolation. The decoder is used by one thread at a time.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "pool/RegularFile.h"

typedef struct sf_private_tag SNDFILE;

namespace vl {

class AudioDecoder : public AudioSource {
 public:
  // Opens the file (through OpenMediaFile: regular files only, never blocking); raises EAudioFileError
  // naming the file when it cannot be read as sound.
  AudioDecoder(const std::string& path, int outRate);
  ~AudioDecoder() override;
  AudioDecoder(const AudioDecoder&) = delete;
  AudioDecoder& operator=(const AudioDecoder&) = delete;

  size_t Read(float* out, size_t frames) override;
  void Rewind() override;
  // The length as the file header states it (an estimate for some formats).
  int64_t LengthFrames() const override;
  int SourceRate() const { return srcRate_; }

 private:
  bool EnsureSource(int64_t index);

  RegularFile handle_;
  SNDFILE* file_ = nullptr;
  std::string path_;
  int outRate_;
  int srcRate_ = 0;
  int srcChannels_ = 0;
  int64_t srcFrames_ = 0;  // header value
  int64_t outIndex_ = 0;   // next output frame
  // A sliding window of decoded source frames (stereo): frame `windowBase_` is at window_[0].
  std::vector<float> window_;
  int64_t windowBase_ = 0;
  int64_t windowCount_ = 0;
  bool sourceEnded_ = false;
  std::vector<float> readBuf_;
};

}  // namespace vl
