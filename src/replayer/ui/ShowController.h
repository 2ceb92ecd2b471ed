#pragma once
// The show controller: the state machine that drives a loaded show. Keys, clicks and the popup menu
// never act at once; they set one pending command, and the next idle pass carries it out, or
// advances when the current player is finished, or tidies idle players. It also decides which
// commands are enabled, which cursor shows, and what happens at the end of the show.
//
// The controller knows its window only through TShowView and the project only through
// TShowSettings, so tests drive it with fakes, a fake ring and a virtual clock.

#include <cstdint>
#include <memory>
#include <string>

#include "replayer/div/RingL_VLV.h"
#include "replayer/players/VLPlayer_VLV.h"

// The screen cursors the show uses.
enum class TShowCursor { Default, Forward, NoCursor, Hand, Pause, HourGlass };

// The window around the controller.
class TShowView {
 public:
  virtual ~TShowView() = default;
  // The frame displayer, created once when the first frame is to be shown (the splash goes).
  virtual void CreateDisplayer() = 0;
  virtual bool HasDisplayer() const = 0;
  virtual void ShowOutro() = 0;
  virtual void HideOutro() = 0;
  // Ends the show: the window closes.
  virtual void CloseShow() = 0;
  virtual void SetSplashTimer(bool enabled) = 0;
  virtual void SetOutroTimer(bool enabled) = 0;
  virtual void SetCursorTimer(bool enabled) = 0;
  virtual void SetScreenCursor(TShowCursor cursor) = 0;
  virtual void Beep() = 0;
  // Scrolls the shown frame by dy pixels; Page Up and Down move by a page (the scroll box height
  // less 50).
  virtual void ScrollBy(int dy) = 0;
  virtual int PageScrollStep() const = 0;
  // Audio: one step of the main channel's ramp, both channels back at full volume, stop both.
  virtual void AudioRampStep() = 0;
  virtual void SetChannelsFullVolume() = 0;
  virtual void StopAudio() = 0;
  // Something happened that the trace window lists.
  virtual void Trace(const std::string& text) = 0;
  // Hides the window before the fatal-error message.
  virtual void HideWindow() = 0;
  // The show cannot go on: the program ends.
  virtual void Terminate() = 0;
  // A command was set: the next idle pass should come soon.
  virtual void KickIdle() {}
  // Whether the audio changes step by step from the idle passes (a ramp of the main channel's volume).
  virtual bool AudioRamping() const { return false; }
};

// The project's settings that the controller reads and changes.
class TShowSettings {
 public:
  virtual ~TShowSettings() = default;
  virtual bool GetUseClicks() const = 0;
  virtual bool GetUseTimeOut() const = 0;
  virtual void SetUseTimeOut(bool value) = 0;
  virtual int GetTimeOutSecs() const = 0;
  virtual void SetTimeOutSecs(int value) = 0;
};

class TShowController : public TPlayerHost {
 public:
  enum Command : uint8_t {
    cmdNone = 0,
    cmdForward = 1,
    cmdBack = 2,
    cmdRunCurrent = 3,
    cmdExit = 4,
    cmdGoto = 5,
    cmdRunAfterJump = 6,
    cmdStart = 7,
  };
  enum ShowState : uint8_t { stSplash = 0, stShowing = 1, stOutro = 2 };
  // The keys the show answers (the values are Qt's key codes).
  enum Key : int {
    keyEnter = 0x01000004,
    keyKeypadEnter = 0x01000005,
    keySpace = 0x20,
    keyRight = 0x01000014,
    keyLeft = 0x01000012,
    keyUp = 0x01000013,
    keyDown = 0x01000015,
    keyPageUp = 0x01000016,
    keyPageDown = 0x01000017,
    keyEscape = 0x01000000,
    keyP = 0x50,
  };

  TShowController(TShowView& view, TShowSettings& settings);

  // The ring is built (or replaced) by the loader; the controller becomes each player's host.
  void SetRing(std::unique_ptr<TRingList> ring);
  TRingList* Ring() const { return ring_.get(); }
  // The project is loaded and the ring built: idle passes may run.
  void SetLoaded(bool loaded) { Loaded = loaded; }

  // The splash ends (click, timer, or at once without splash): the show starts with the next pass.
  void SplashImageClick();
  // Whether the idle pass is armed (it disarms itself while it runs).
  bool IdleArmed() const { return idleArmed_; }
  // One idle pass.
  void AppIdle();
  // Milliseconds until an idle pass has work, unless input, a finished preparation or a command
  // kicks one first: 0 while anything may change from pass to pass (a command, a preparation, the
  // splash or outro, an audio ramp, a player that is polled), else until the current slide's
  // time-out or the next stopped player to tidy.
  int IdleWaitMs() const;
  void RunCommand();
  void StartPreload(int index);
  void ClearPreloading() override;
  void Trace(const std::string& text) override;

  void UpdateControls();
  void UpdateCursor();

  // Input. KeyDown answers whether the key was one of the show's.
  bool KeyDown(int key);
  void ForwardButtonClick();
  void RewertButtonClick();
  void ExitButtonClick();
  void ReturnButtonClick();
  void ForwardMenuItemClick();
  void RevertMenuItemClick();
  void ReturnMenuItemClick();
  void ExitMenuItemClick();
  void PauseMenuItemClick();
  void AutoAdvanceMenuItemClick();
  void AudioMenuItemClick();
  void TransitionsMenuItemClick();
  // A linked object on the current frame was clicked: go to node target, remember where from.
  void LinkClick(int fromIndex, int target);

  // Timers and the mouse.
  void CursorOnTimeOutTimer();
  void OutroTimerTimer();
  // The mouse moved over the show; changed: it stands somewhere else than before.
  void MouseMoved(bool changed);
  // The popup menu opens: the auto-advance caption with the project's seconds.
  std::string PopupMenu1Popup();

  // An exception reached the top: the message, then the program ends.
  void HandleFatalError(const std::string& message);

  // Whether the application is ending; nothing updates then.
  bool Terminating = false;

  // State (read by the window, the players and tests).
  ShowState State = stSplash;
  uint8_t PendingCommand = cmdNone;
  int GotoIndex = 0;
  int ReturnIndex = -1;
  bool Preloading = false;
  bool Loaded = false;
  bool ShowSplash = true;
  bool UseClicks = true;
  bool ExceptionShown = false;
  bool CursorHidden = false;
  bool InDialog = false;
  bool SkipTransitions = false;
  // Exit was asked for while a command waited: it runs once that command has run.
  bool ExitRequested = false;
  TVLPlayer* PreviousPlayer = nullptr;
  std::string AutoAdvanceCaption = "Auto Advance (%d secs in general)";

  // Enabled states of the commands (the invisible buttons and their menu items).
  bool RewertEnabled = false;
  bool ForwardEnabled = true;
  bool ExitEnabled = false;
  bool ReturnEnabled = false;
  bool PauseEnabled = false;
  bool PrintEnabled = false;
  // Check marks of the menu.
  bool PauseChecked = false;
  bool AutoAdvanceChecked = true;
  bool AudioChecked = true;
  bool TransitionsChecked = true;

 private:
  void Forward();
  void Back();
  void RunCurrentPlayer();
  void EnsureDisplayer();
  void BackFromOutro();
  void SetPending(uint8_t command);
  // Whether a command stands that must run before any other: the show's start or a run after Back
  // or a jump, or any command held back by a preparation. Input never replaces it: the start or run
  // would be lost, and its replacement would find the show not started or the slide not prepared.
  bool CommandWaits() const;
  // Sets a command the user asked for, unless one waits: the input is then dropped, except an exit,
  // which is kept for when the waiting command has run (a person who wants out can always leave).
  void RequestCommand(uint8_t command);
  bool IsFrameAt(int index) const;

  TShowView& view_;
  TShowSettings& settings_;
  std::unique_ptr<TRingList> ring_;
  bool idleArmed_ = false;
};
