#pragma once
// Publishing copies a sound into the show only when it is what its slide says: a project may name any
// file the user can read (by a path of its own choosing, absolute or with "../"), and a file that is
// no sound would otherwise travel, bytes and all, with a show the user hands to others. The checks
// read no more than a header, through the audio layer's own opening (regular files only, never
// blocking).

#include <string>

namespace vl::output {

// Whether an audio slide's file is to be MIDI music: named so (.mid, .midi, .rmi, .kar), as the
// editor's preview takes it.
bool IsNamedAsMidi(const std::string& file);

// Why the file is not a sound the audio layer decodes (WAV, MP3, OGG, FLAC: libsndfile must open
// it); "" when it is one.
std::string SoundFileProblem(const std::string& file);

// Why the file is not MIDI music (a Standard MIDI File, bare or wrapped in a RIFF "RMID" file, by its
// header); "" when it is one.
std::string MidiFileProblem(const std::string& file);

// Why the audio slide's file is not what the slide plays: MIDI music when named so, else a sound;
// "" when it is.
std::string AudioFileProblem(const std::string& file);

}  // namespace vl::output
