#include "platform/audio/MidiSource.h"

#include <fluidsynth.h>

#include <algorithm>
#include <filesystem>

#include "platform/audio/AudioErrors.h"
#include "platform/audio/MidiFile.h"

namespace vl {

namespace {

// FluidSynth renders in blocks of 64 frames; asking for a few of them at a time keeps the checks
// for the song's end cheap.
constexpr size_t kRenderFrames = 1024;
// How long the notes sounding at the song's end may ring on.
constexpr int kMaxTailSeconds = 3;
// FluidSynth's own gain (0.2) leaves a song some 30 dB below other sound files. At 1.0 a song of a
// few parts (chords, strings, bass, drums) plays near the level of mastered music, about -14 dBFS.
constexpr double kSynthGain = 1.0;

}  // namespace

std::vector<std::string> GeneralMidiSoundFonts() {
  // default-GM is the link Debian's alternatives system points at the preferred installed font.
  return {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
          "/usr/share/sounds/sf3/MuseScore_General.sf3"};
}

std::string FindSoundFont(const std::vector<std::string>& candidates) {
  for (const std::string& candidate : candidates) {
    std::error_code ec;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

void MidiSource::Deleter::operator()(fluid_settings_t* p) const {
  delete_fluid_settings(p);
}
void MidiSource::Deleter::operator()(fluid_synth_t* p) const {
  delete_fluid_synth(p);
}
void MidiSource::Deleter::operator()(fluid_player_t* p) const {
  delete_fluid_player(p);
}

MidiSource::MidiSource(const std::string& path, const std::string& soundFont, int outRate) : rate_(outRate) {
  MidiSong song = ReadMidiFile(path);
  smf_ = std::move(song.smf);
  length_ = static_cast<int64_t>(song.seconds * rate_ + 0.5);
  if (soundFont.empty())
    throw EAudioFileError(
        "MIDI files cannot be previewed: no General MIDI sound font is installed "
        "(the package timgm6mb-soundfont or fluid-soundfont-gm provides one).");

  settings_.reset(new_fluid_settings());
  if (!settings_) throw EAudioFileError("The MIDI synthesiser cannot be started.");
  fluid_settings_setnum(settings_.get(), "synth.sample-rate", rate_);
  // The song's clock is the rendered samples, not the wall clock: the mixer renders ahead.
  fluid_settings_setstr(settings_.get(), "player.timing-source", "sample");
  fluid_settings_setint(settings_.get(), "synth.lock-memory", 0);
  fluid_settings_setnum(settings_.get(), "synth.gain", kSynthGain);
  synth_.reset(new_fluid_synth(settings_.get()));
  if (!synth_) throw EAudioFileError("The MIDI synthesiser cannot be started.");
  if (fluid_synth_sfload(synth_.get(), soundFont.c_str(), 1) == FLUID_FAILED)
    throw EAudioFileError("The sound font \"" + soundFont + "\" cannot be loaded.");
  Rewind();
}

MidiSource::~MidiSource() = default;

void MidiSource::Rewind() {
  // A new player starts the song afresh; the reset silences what the old one left sounding.
  player_.reset();
  fluid_synth_system_reset(synth_.get());
  player_.reset(new_fluid_player(synth_.get()));
  if (!player_ || fluid_player_add_mem(player_.get(), smf_.data(), smf_.size()) != FLUID_OK ||
      fluid_player_play(player_.get()) != FLUID_OK)
    throw EAudioFileError("The MIDI synthesiser cannot play the song.");
  rendered_ = 0;
  songEndFrame_ = -1;
  finished_ = false;
}

bool MidiSource::Finished() {
  if (finished_) return true;
  fluid_player_t* player = player_.get();
  const int total = fluid_player_get_total_ticks(player);
  if (songEndFrame_ < 0 && total > 0 && fluid_player_get_current_tick(player) >= total)
    songEndFrame_ = rendered_;
  finished_ = fluid_player_get_status(player) != FLUID_PLAYER_PLAYING ||
              (songEndFrame_ >= 0 && (fluid_synth_get_active_voice_count(synth_.get()) == 0 ||
                                      rendered_ - songEndFrame_ >= int64_t{kMaxTailSeconds} * rate_));
  return finished_;
}

size_t MidiSource::Read(float* out, size_t frames) {
  size_t done = 0;
  while (done < frames && !Finished()) {
    const int n = static_cast<int>(std::min(kRenderFrames, frames - done));
    float* at = out + done * 2;
    if (fluid_synth_write_float(synth_.get(), n, at, 0, 2, at, 1, 2) != FLUID_OK) {
      finished_ = true;
      break;
    }
    done += static_cast<size_t>(n);
    rendered_ += n;
  }
  return done;
}

int64_t MidiSource::LengthFrames() const {
  return length_;
}

}  // namespace vl
