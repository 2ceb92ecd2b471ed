#pragma once
// Short sound files written by the tests themselves through libsndfile, MIDI files built byte by
// byte, and a way to wait for events posted to the Qt main thread.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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
// Standard MIDI File pieces, built byte by byte; times are in ticks.
// The header chunk; division is ticks per quarter note.
std::string MidiHeader(int format, int tracks, int division = 480);
// A track chunk around the events, with the end-of-track event added.
std::string MidiTrack(const std::string& events);
// Events: a tempo change after `delta` ticks, and the keys played one after another on the piano,
// each held `ticks` long.
std::string MidiTempo(int delta, int microsecondsPerQuarter);
std::string MidiNotes(const std::vector<int>& keys, int ticks);
// A format-0 song of the keys at 120 beats a minute (480 ticks are half a second).
std::string MidiSong(const std::vector<int>& keys, int ticks);

// Processes Qt events until the condition holds; false after the timeout.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

}  // namespace vl::test
