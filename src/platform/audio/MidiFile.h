#pragma once
// Reads a Standard MIDI File (or one wrapped in a RIFF "RMID" file) and checks its structure, so a
// damaged file is refused with a reason before the synthesiser sees it, and works out how long the
// song plays from its tempo changes.

#include <string>

namespace vl {

struct MidiSong {
  std::string smf;       // the Standard MIDI File bytes (unwrapped from an RMID file)
  double seconds = 0.0;  // from the start to the last event of the longest track
};

// Raises EAudioFileError naming the file and what is wrong with it.
MidiSong ReadMidiFile(const std::string& path);

}  // namespace vl
