#include "publish/MediaContent_Prj.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>

#include "platform/audio/AudioDecoder.h"
#include "platform/audio/AudioErrors.h"
#include "platform/audio/MediaFile.h"
#include "pool/FileExtension.h"

namespace vl::output {

namespace {

// Any rate will do: nothing is decoded, the header is read when the decoder opens the file.
constexpr int kAnyRate = 44100;

}  // namespace

bool IsNamedAsMidi(const std::string& file) {
  const std::string ext = LowerExtension(file);
  return ext == ".mid" || ext == ".midi" || ext == ".rmi" || ext == ".kar";
}

std::string SoundFileProblem(const std::string& file) {
  try {
    const AudioDecoder decoder(file, kAnyRate);
    return {};
  } catch (const EAudioFileError& e) {
    return e.Message();
  }
}

std::string MidiFileProblem(const std::string& file) {
  RegularFile opened;
  try {
    opened = OpenMediaFile(file, "MIDI file");
  } catch (const EAudioFileError& e) {
    return e.Message();
  }
  // "MThd" opens a Standard MIDI File, as the synthesiser's own check has it; an RMID file carries
  // one in a RIFF wrapper.
  std::string bytes;
  if (opened.ReadHead(bytes, 12) != RegularFile::ReadResult::Ok)
    return "Cannot read the MIDI file \"" + file + "\": " + std::strerror(opened.Error()) + ".";
  const bool smf = bytes.compare(0, 4, "MThd") == 0;
  const bool rmid =
      bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "RMID") == 0;
  if (smf || rmid) return {};
  return "The file \"" + file + "\" is not a MIDI file.";
}

std::string AudioFileProblem(const std::string& file) {
  return IsNamedAsMidi(file) ? MidiFileProblem(file) : SoundFileProblem(file);
}

}  // namespace vl::output
