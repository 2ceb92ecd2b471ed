#pragma once
// A MIDI file as a mixer source: FluidSynth plays the song with a General MIDI sound font and we
// take its rendered samples. FluidSynth's own audio driver is not used; the song advances with the
// samples rendered, so it renders as fast as the mixer asks. After the last event the source plays
// on until the last notes have died away, for at most a few seconds.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;
typedef struct _fluid_player_t fluid_player_t;

namespace vl {

// Where Debian's General MIDI sound font packages put their fonts, the configured default first.
std::vector<std::string> GeneralMidiSoundFonts();
// The first of the candidates that is a file; empty when there is none.
std::string FindSoundFont(const std::vector<std::string>& candidates);

class MidiSource : public AudioSource {
 public:
  // Reads and checks the MIDI file, then loads the sound font (an empty name: none was found).
  // Raises EAudioFileError saying which of them cannot be used.
  MidiSource(const std::string& path, const std::string& soundFont, int outRate);
  ~MidiSource() override;
  MidiSource(const MidiSource&) = delete;
  MidiSource& operator=(const MidiSource&) = delete;

  size_t Read(float* out, size_t frames) override;
  void Rewind() override;
  // The song's length from its tempo changes, without the dying notes after it.
  int64_t LengthFrames() const override;

 private:
  struct Deleter {
    void operator()(fluid_settings_t* p) const;
    void operator()(fluid_synth_t* p) const;
    void operator()(fluid_player_t* p) const;
  };
  bool Finished();

  std::string smf_;
  int rate_;
  int64_t length_;
  // Declared in the order they depend on each other: the player plays on the synth, which was made
  // with the settings; destroyed the other way round.
  std::unique_ptr<fluid_settings_t, Deleter> settings_;
  std::unique_ptr<fluid_synth_t, Deleter> synth_;
  std::unique_ptr<fluid_player_t, Deleter> player_;
  int64_t rendered_ = 0;
  int64_t songEndFrame_ = -1;  // where the player passed its last tick, once it has
  bool finished_ = false;
};

}  // namespace vl
