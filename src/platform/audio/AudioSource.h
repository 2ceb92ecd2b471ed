#pragma once
// What a mixer channel plays: interleaved stereo float frames at the mixer's rate, from a decoded
// sound file or a synthesiser. A source is used by one thread at a time.

#include <cstddef>
#include <cstdint>

namespace vl {

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Fills up to `frames` stereo frames into out (2 floats each); returns how many, 0 at the end.
  virtual size_t Read(float* out, size_t frames) = 0;
  // Back to the first frame.
  virtual void Rewind() = 0;
  // The length in output frames as far as it is known before playing (an estimate for some sources).
  virtual int64_t LengthFrames() const = 0;
};

}  // namespace vl
