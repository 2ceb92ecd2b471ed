#pragma once
// Short sound files written by the tests themselves through libsndfile, and a way to wait for
// events posted to the Qt main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace vl::test {

enum class SoundKind { Wav, Mp3, Ogg, Flac };

struct SoundSpec {
  SoundKind kind = SoundKind::Wav;
  int rate = 44100;
  int channels = 1;
  int frames = 44100;
  // A sine of this frequency and amplitude; frequency 0 writes the constant `amplitude`.
  double frequency = 440.0;
  double amplitude = 0.5;
};

// Writes the file and returns its path (inside a fresh test folder).
std::filesystem::path WriteSound(const SoundSpec& spec, const std::string& name);
// Puts a small ID3v2 tag in front of an MP3 file.
void PrependId3Tag(const std::filesystem::path& path);
// Processes Qt events until the condition holds; false after the timeout.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace vl::test
