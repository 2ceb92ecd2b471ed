#pragma once
// The editor's audio preview: one sound file at a time (WAV, MP3, OGG, FLAC or MIDI), through a
// media player made on the first preview and kept to the end. A new preview stops the one before;
// Stop ends it. Whoever shows a "Stop Playing" command listens to OnChanged, which also reports a
// preview that played to its end by itself.

#include <functional>
#include <memory>
#include <string>

class TksMediaPlayer;

class TAudioPreview {
 public:
  TAudioPreview();
  ~TAudioPreview();
  TAudioPreview(const TAudioPreview&) = delete;
  TAudioPreview& operator=(const TAudioPreview&) = delete;

  // Stops what plays, then plays the file from its start. Raises EMCIDeviceError with the reason when
  // the file cannot play (missing, not a regular file, not sound); nothing plays then.
  void Play(const std::string& fileName);
  // Stops a playing preview and lets go of its file; nothing when none plays.
  void Stop();
  bool Playing() const;

  // Run on the GUI thread whenever Playing changes: a preview starts, is stopped, or plays to its end.
  std::function<void()> OnChanged;

 private:
  void Changed();

  std::unique_ptr<TksMediaPlayer> player_;
  // The player's own notices are not passed on while Stop works: its notice comes before the sound
  // has stopped, and Stop tells once it has.
  bool stopping_ = false;
};
