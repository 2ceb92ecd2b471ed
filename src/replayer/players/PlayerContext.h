#pragma once
// What the show's real players need from the window around them: the controller (its menu checks,
// pending command, dialogs, link clicks, fatal errors and the end of a preparation), the audio
// channels, the screen, the worker's way to the GUI thread, and the frame displayer's two calls.
// The window fills it before the ring is built and keeps it alive as long as the ring.

#include <functional>
#include <string>

class TFrameNodeData;
class TPrjData;
class TShowAudio;
class TShowController;

namespace vl {
class SyncChannel;
}

struct TShowPlayerContext {
  TShowController* Controller = nullptr;
  // Null: the show runs without audio.
  TShowAudio* Audio = nullptr;
  int ScreenWidth = 0;
  int ScreenHeight = 0;
  // The display shows 256 colours through one palette.
  bool PaletteDisplay = false;
  vl::SyncChannel* Sync = nullptr;
  TPrjData* Project = nullptr;
  // Puts a prepared frame on the screen (its transitions included) and returns when it shows.
  std::function<void(TFrameNodeData&)> ShowFrame;
  // Takes the frame shown last off the screen.
  std::function<void()> HideFrame;
  // Sets the window's caption (a show of audio only names the file it plays).
  std::function<void(const std::string&)> SetCaption;
};
