/*
 * Reads a MIDI file's bytes, unwraps an RMID container, checks the header and walks every event of
 * every track chunk, so structural damage raises Damage and a missing header raises NotMidi;
 * ReadMidiFile turns both into EAudioFileError. While walking, ReadTrack gathers each set-tempo
 * event with its absolute tick, and the largest end tick over all tracks, into one Timing, and
 * Seconds turns that tempo map into the song's length. TrackReader keeps the position inside one
 * chunk and refuses to read past its end.
 */
#include "platform/audio/MidiFile.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/audio/AudioErrors.h"
#include "platform/audio/MediaFile.h"

namespace vl {

namespace {

// The tempo that holds until the first set-tempo event.
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note: 120 beats a minute

// What is wrong with a damaged file, said as the end of a sentence.
struct Damage {
  std::string reason;
};
// Thrown when the bytes do not start with an MThd header, so the file is refused as not MIDI
// rather than as damaged.
struct NotMidi {};

// Big-endian unsigned value of `bytes` bytes starting at `at`: 00 00 01 E0 gives 480. The caller
// makes sure the bytes are there.
uint32_t Be(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// Little-endian, as RIFF sizes are: the bytes 10 00 00 00 give 16.
uint32_t Le32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + i]);
  return v;
}

// The bytes of one track chunk, read event by event.
class TrackReader {
 public:
  TrackReader(const std::string& bytes, size_t begin, size_t end, int track)
      : b_(bytes), pos_(begin), end_(end), track_(track) {}

  bool AtEnd() const { return pos_ >= end_; }

  uint8_t Byte() {
    if (pos_ >= end_) Fail("ends in the middle of an event");
    return static_cast<uint8_t>(b_[pos_++]);
  }

  // A variable-length quantity: at most four bytes of seven bits.
  uint32_t Variable() {
    // Seven bits per byte, the high bit set on all but the last: 81 48 gives 1 * 128 + 72 = 200.
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      const uint8_t c = Byte();
      v = (v << 7) | (c & 0x7F);
      if (!(c & 0x80)) return v;
    }
    // A fourth byte with its high bit still set leaves no valid value; Fail never returns.
    Fail("has a time or length field longer than four bytes");
  }

  void Skip(uint32_t n) {
    // Compared as n > end_ - pos_, so a huge length cannot wrap pos_ + n past the end.
    if (n > end_ - pos_) Fail("ends in the middle of an event");
    pos_ += n;
  }

  [[noreturn]] void Fail(const std::string& what) const {
    throw Damage{"track " + std::to_string(track_) + " " + what};
  }

 private:
  const std::string& b_;
  size_t pos_;
  const size_t end_;
  const int track_;
};

struct Timing {
  std::vector<std::pair<uint64_t, uint32_t>> tempos;  // tick, microseconds per quarter note
  uint64_t lastTick = 0;
};

// Walks one track only to check its framing and gather timing; note data is read and dropped. tick
// sums the delta times, so it is absolute within the track.
void ReadTrack(TrackReader& r, Timing& timing) {
  uint64_t tick = 0;
  // The running status: a data byte where a status byte should be repeats the last channel status.
  uint8_t status = 0;
  while (!r.AtEnd()) {
    tick += r.Variable();
    uint8_t c = r.Byte();
    if (c == 0xFF) {
      const uint8_t type = r.Byte();
      const uint32_t length = r.Variable();
      // A set-tempo of any other length is skipped like other meta events, and a tempo of 0 is
      // dropped.
      if (type == 0x51 && length == 3) {
        const uint32_t tempo = (uint32_t{r.Byte()} << 16) | (uint32_t{r.Byte()} << 8) | r.Byte();
        if (tempo > 0) timing.tempos.emplace_back(tick, tempo);
      } else {
        r.Skip(length);
      }
      // Bytes after the end-of-track event in the chunk are not read.
      if (type == 0x2F) break;  // end of track
      continue;
    }
    if (c == 0xF0 || c == 0xF7) {
      r.Skip(r.Variable());
      continue;
    }
    // Only F1 to FE reach this line; F7 and FF were handled above.
    if (c > 0xF0) r.Fail("holds a system message that does not belong in a file");
    if (c & 0x80) {
      status = c;
      c = r.Byte();
    } else if (status == 0) {
      r.Fail("has an event without a status byte");
    }
    // c is the first data byte; program change and channel pressure have no second one.
    const uint8_t kind = status & 0xF0;
    if (kind != 0xC0 && kind != 0xD0) r.Byte();
  }
  // The song lasts as long as its longest track.
  timing.lastTick = std::max(timing.lastTick, tick);
}

// Sorts all tracks' tempo changes by tick (stable, so equal ticks keep the order the tracks gave)
// and adds up each span at the tempo in force: at 480 ticks per quarter, a change to 250000 at
// tick 480 and a last tick of 960 give 0.5 + 0.25 = 0.75 seconds.
double Seconds(Timing& timing, uint32_t ticksPerQuarter) {
  std::stable_sort(timing.tempos.begin(), timing.tempos.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  double seconds = 0.0;
  uint64_t tick = 0;
  uint32_t tempo = kDefaultTempo;
  for (const auto& [at, next] : timing.tempos) {
    // Changes at or after the last event add no time.
    if (at >= timing.lastTick) break;
    seconds += static_cast<double>(at - tick) * tempo / 1e6 / ticksPerQuarter;
    tick = at;
    tempo = next;
  }
  return seconds + static_cast<double>(timing.lastTick - tick) * tempo / 1e6 / ticksPerQuarter;
}

// An RMID file carries a Standard MIDI File in its "data" chunk.
std::string Unwrap(std::string bytes) {
  // Bytes that are not RIFF...RMID are returned unchanged for Parse to judge.
  if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "RMID") != 0) return bytes;
  for (size_t at = 12; at + 8 <= bytes.size();) {
    const uint32_t size = Le32(bytes, at + 4);
    if (size > bytes.size() - at - 8) throw Damage{"its RIFF chunks run past the end of the file"};
    if (bytes.compare(at, 4, "data") == 0) return bytes.substr(at + 8, size);
    // RIFF chunks are padded to an even size: a 5-byte chunk takes 8 + 5 + 1 bytes.
    at += 8 + size + (size & 1);
  }
  throw Damage{"its RIFF wrapper holds no MIDI data"};
}

MidiSong Parse(std::string bytes) {
  MidiSong song;
  song.smf = Unwrap(std::move(bytes));
  const std::string& b = song.smf;
  if (b.size() < 4 || b.compare(0, 4, "MThd") != 0) throw NotMidi{};
  if (b.size() < 14) throw Damage{"its header is cut short"};
  const uint32_t headerLength = Be(b, 4, 4);
  // size is at least 14 here, so size - 8 cannot wrap. A header longer than 6 bytes is allowed;
  // the first chunk starts after it.
  if (headerLength < 6 || headerLength > b.size() - 8) throw Damage{"its header is cut short"};
  const uint32_t format = Be(b, 8, 2);
  const uint32_t tracks = Be(b, 10, 2);
  const uint32_t division = Be(b, 12, 2);
  if (format > 2) throw Damage{"it has the unknown format " + std::to_string(format)};
  if (division & 0x8000) throw Damage{"it counts time in SMPTE frames, which the synthesiser cannot play"};
  if (division == 0 || tracks == 0) throw Damage{"its header holds no tracks or no time division"};

  Timing timing;
  size_t pos = 8 + headerLength;
  // track advances only on MTrk chunks, so the file must hold `tracks` of them; chunks of other
  // types between them are stepped over.
  for (uint32_t track = 1; track <= tracks;) {
    // pos never passes the end of b, so this subtraction cannot wrap.
    if (b.size() - pos < 8)
      throw Damage{"it is cut short: track " + std::to_string(track) + " of " + std::to_string(tracks) +
                   " is missing"};
    const uint32_t length = Be(b, pos + 4, 4);
    const bool isTrack = b.compare(pos, 4, "MTrk") == 0;
    pos += 8;
    if (length > b.size() - pos) {
      if (isTrack) throw Damage{"track " + std::to_string(track) + " runs past the end of the file"};
      throw Damage{"it is cut short"};
    }
    if (isTrack) {  // other chunks are skipped
      TrackReader reader(b, pos, pos + length, static_cast<int>(track));
      ReadTrack(reader, timing);
      ++track;
    }
    pos += length;
  }
  // With the SMPTE bit refused above, division is ticks per quarter note.
  song.seconds = Seconds(timing, division);
  return song;
}

}  // namespace

MidiSong ReadMidiFile(const std::string& path) {
  const std::string read = ReadMediaFile(path, "MIDI file");
  // A copy made from iterators (a small file): moving `read` itself makes GCC 12 warn, wrongly, that
  // the parser compares uninitialised bytes.
  std::string bytes(read.begin(), read.end());
  try {
    return Parse(std::move(bytes));
  } catch (const NotMidi&) {
    throw EAudioFileError("The file \"" + path + "\" is not a MIDI file.");
  } catch (const Damage& damage) {
    throw EAudioFileError("The MIDI file \"" + path + "\" is damaged: " + damage.reason + ".");
  }
}

}  // namespace vl
