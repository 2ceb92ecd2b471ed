/*
 * Carries out the show controller's state machine. Input handlers go through RequestCommand or
 * SetPending into the single PendingCommand, and AppIdle runs it through RunCommand, which
 * dispatches to start, forward, back, goto, run and exit. StartPreload sets Preloading until a
 * player calls ClearPreloading. Until then the idle pass runs nothing and only shows the
 * hourglass, and CommandWaits holds off other input. After each change, UpdateControls recomputes
 * the enabled flags and the cursor.
 */
#include "replayer/ui/ShowController.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "platform/effects/TransitionGuard.h"
#include "pool/ApplicationTitle.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"

namespace {

// Only the first occurrence is replaced; text without the tag comes back unchanged.
// HandleFatalError relies on this to fill its two %s in order with two calls.
std::string ReplaceFirst(std::string text, const std::string& tag, const std::string& value) {
  const auto at = text.find(tag);
  if (at != std::string::npos) text.replace(at, tag.size(), value);
  return text;
}

// A whole number as the platform's string-to-integer reads it: blanks before, an optional sign,
// digits and nothing after, within the 32-bit range.
bool ParseWholeNumber(const std::string& text, int& value) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  // An empty text, or a sign with nothing after it, is not a number.
  if (i >= text.size()) return false;
  long long result = 0;
  for (; i < text.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    result = result * 10 + (text[i] - '0');
    // This stops the loop before a long run of digits can overflow. INT_MAX + 1 is still allowed
    // so that "-2147483648" can become INT_MIN.
    if (result > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) result = -result;
  // "2147483648" fails here, because with no minus sign it stays above INT_MAX.
  if (result > INT_MAX || result < INT_MIN) return false;
  value = static_cast<int>(result);
  return true;
}

}  // namespace

TShowController::TShowController(TShowView& view, TShowSettings& settings)
    : view_(view), settings_(settings) {}

void TShowController::SetRing(std::unique_ptr<TRingList> ring) {
  ring_ = std::move(ring);
  // A null ring just clears the old one. Otherwise each player gets this controller as host,
  // through which it calls ClearPreloading and Trace.
  if (ring_ == nullptr) return;
  for (auto& player : ring_->Players) player->Host = this;
}

// Overwrites any pending command without checks; only RequestCommand guards against that.
void TShowController::SetPending(uint8_t command) {
  PendingCommand = command;
  view_.KickIdle();
}

bool TShowController::CommandWaits() const {
  if (PendingCommand == cmdNone) return false;
  // While a preparation runs, every pending command waits, not just the start and runs.
  return Preloading || PendingCommand == cmdStart || PendingCommand == cmdRunCurrent ||
         PendingCommand == cmdRunAfterJump;
}

void TShowController::RequestCommand(uint8_t command) {
  if (CommandWaits()) {
    if (command == cmdExit) {
      Trace("Exit kept: command " + std::to_string(PendingCommand) + " waits");
      ExitRequested = true;
    } else {
      Trace("Input ignored: command " + std::to_string(PendingCommand) + " waits");
    }
    return;
  }
  SetPending(command);
}

bool TShowController::IsFrameAt(int index) const {
  return ring_->Items(index)->IsFrame();
}

void TShowController::SplashImageClick() {
  view_.SetSplashTimer(false);
  idleArmed_ = true;
  SetPending(cmdStart);
}

void TShowController::AppIdle() {
  // The pass disarms itself first, so a nested call made while it runs returns at once.
  if (!Loaded || !idleArmed_) return;
  idleArmed_ = false;
  // While a slide is being prepared, nothing runs: the pending command stays until ClearPreloading
  // kicks a new pass.
  if (!Preloading) {
    view_.AudioRampStep();
    VL_ASSERT(ring_ != nullptr, "The show has no ring of players");
    if (PendingCommand != cmdNone) {
      RunCommand();
      // The command that waited has run: an exit asked for meanwhile comes next.
      if (ExitRequested && PendingCommand == cmdNone) SetPending(cmdExit);
    } else if (State == stShowing) {
      if (ring_->CurrentPlayer()->IsFinished())
        PendingCommand = cmdForward;
      else
        ring_->CleanupIdle();
    } else {
      ring_->CleanupIdle();
    }
  }
  if (Preloading && PendingCommand != cmdNone) view_.SetScreenCursor(TShowCursor::HourGlass);
  // Re-armed for the next pass, unless the show ended meanwhile.
  idleArmed_ = !ExceptionShown && !Terminating;
}

int TShowController::IdleWaitMs() const {
  if (!Loaded || !idleArmed_ || Preloading || PendingCommand != cmdNone || ExitRequested ||
      State != stShowing || ring_ == nullptr || ring_->Count() == 0 || view_.AudioRamping())
    return 0;
  // A wait of 0 means a pass should come at once. Otherwise the wait is the shorter of the current
  // slide's time and the next player tidy.
  return std::min(ring_->CurrentPlayer()->IdleWaitMs(), ring_->IdleCleanupWaitMs());
}

void TShowController::RunCommand() {
  VL_ASSERT(!Preloading, "A command ran while a slide was being prepared");
  switch (PendingCommand) {
    case cmdForward:
      // Forward and Back clear PendingCommand themselves; each may leave a new one, cmdExit or
      // cmdRunCurrent, for a later pass.
      Forward();
      UpdateControls();
      break;
    case cmdBack:
      Back();
      UpdateControls();
      break;
    case cmdRunCurrent:
    case cmdRunAfterJump:
      PendingCommand = cmdNone;
      // The player that Back or a jump left behind is stopped only now, after the new slide was
      // prepared.
      if (PreviousPlayer != nullptr) PreviousPlayer->Stop();
      RunCurrentPlayer();
      break;
    case cmdExit:
      PendingCommand = cmdNone;
      ExitRequested = false;
      view_.SetSplashTimer(false);
      // The first exit shows the outro when a splash is in use; its timer exits again later, and
      // that second exit closes the show.
      if (State != stOutro && ShowSplash) {
        State = stOutro;
        view_.ShowOutro();
        view_.SetOutroTimer(true);
      } else {
        view_.CloseShow();
      }
      UpdateControls();
      break;
    case cmdGoto:
      PendingCommand = cmdNone;
      // A link read from the project file may point anywhere: one outside the show is ignored.
      if (GotoIndex >= 0 && GotoIndex < ring_->Count()) {
        PreviousPlayer = ring_->CurrentPlayer();
        ring_->SetCurrent(GotoIndex);
        StartPreload(ring_->Current);
        // cmdRunAfterJump waits while the target is prepared; once ClearPreloading runs, the next
        // pass runs the target.
        PendingCommand = cmdRunAfterJump;
      } else {
        Trace("Ignoring a link to node #" + std::to_string(GotoIndex));
      }
      UpdateControls();
      break;
    case cmdStart:
      PreviousPlayer = nullptr;
      PendingCommand = cmdNone;
      VL_ASSERT(!view_.HasDisplayer(), "The frame displayer exists before the show starts");
      EnsureDisplayer();
      // A show with no nodes exits on the next pass instead of running.
      if (ring_->Count() == 0) {
        PendingCommand = cmdExit;
        UpdateControls();
      } else {
        State = stShowing;
        RunCurrentPlayer();
      }
      break;
    default:
      UpdateControls();
      break;
  }
}

void TShowController::EnsureDisplayer() {
  if (!view_.HasDisplayer()) view_.CreateDisplayer();
}

void TShowController::RunCurrentPlayer() {
  view_.SetScreenCursor(TShowCursor::NoCursor);
  ring_->CurrentPlayer()->Run();
  // A show that is about to end prepares nothing more: the exit would wait for it.
  if (!ExitRequested && ring_->HasNextAfter(ring_->Current)) StartPreload(ring_->Current + 1);
  UpdateControls();
}

void TShowController::Forward() {
  PendingCommand = cmdNone;
  EnsureDisplayer();
  VL_ASSERT(view_.HasDisplayer(), "No frame displayer");
  VL_ASSERT(State == stShowing, "Forward outside the show");
  PreviousPlayer = ring_->CurrentPlayer();
  PreviousPlayer->Stop();
  if (ring_->HasNext()) {
    ring_->MoveNext();
    view_.SetScreenCursor(TShowCursor::NoCursor);
    ring_->CurrentPlayer()->Run();
    // NextFrameIndex answers -1 when there is no later frame, and then nothing is prepared.
    const int next = ring_->NextFrameIndex(ring_->Current);
    if (next != -1 && !ExitRequested) StartPreload(next);
  } else {
    // Forward past the end turns into an exit on the next pass.
    PendingCommand = cmdExit;
  }
}

void TShowController::Back() {
  PendingCommand = cmdNone;
  PreviousPlayer = ring_->CurrentPlayer();
  if (State == stOutro) {
    BackFromOutro();
    return;
  }
  // Every search below stops after one round of the ring, so a ring without frames cannot hang it.
  const int n = ring_->Count();
  // At the start of the ring, Back does nothing, although PendingCommand is already cleared and
  // PreviousPlayer is set.
  if (!ring_->HasPrevBefore(ring_->Current)) return;
  // The search walks back past the nearest earlier frame to the frame before it, then steps one
  // node forward. In a ring F0 A1 F2 A3 F4, with F a frame and current 4: b goes 3, then 2, which
  // is a frame; then 1, then 0, which is a frame; then NextIndex gives 1. The show reruns from A1
  // and so reaches F2.
  int b = ring_->PrevIndex(ring_->Current);
  for (int steps = 0; !IsFrameAt(b) && ring_->HasPrevBefore(b) && steps < n; ++steps) b = ring_->PrevIndex(b);
  if (ring_->HasPrevBefore(b)) {
    b = ring_->PrevIndex(b);
    for (int steps = 0; ring_->HasPrevBefore(b) && !IsFrameAt(b) && steps < n; ++steps)
      b = ring_->PrevIndex(b);
    b = ring_->NextIndex(b);
  }
  ring_->SetCurrent(b);
  StartPreload(b);
  SetPending(cmdRunCurrent);
}

void TShowController::BackFromOutro() {
  view_.SetOutroTimer(false);
  view_.HideOutro();
  const int n = ring_->Count();
  int b = ring_->Current;
  if (ring_->HasPrevBefore(b)) b = ring_->PrevIndex(b);
  for (int steps = 0; ring_->HasPrevBefore(b) && !IsFrameAt(b) && steps < n; ++steps) b = ring_->PrevIndex(b);
  // The walk stops on the frame before the current slide, and the node after it is where the show
  // resumes, so the last frame is reached again.
  if (ring_->HasPrevBefore(b)) b = ring_->NextIndex(b);
  ring_->SetCurrent(b);
  StartPreload(b);
  State = stShowing;
  SetPending(cmdRunCurrent);
  view_.SetChannelsFullVolume();
}

void TShowController::StartPreload(int index) {
  VL_ASSERT(ring_ != nullptr && ring_->Count() > 0, "Nothing to prepare");
  const int n = ring_->Count();
  // The index wraps around the ring: with 5 nodes, -1 becomes 4 and 5 becomes 0.
  index = ((index % n) + n) % n;
  TVLPlayer* player = ring_->Items(index);
  // Only an unprepared player starts a preparation and sets Preloading. Every player passed here
  // is marked in use, whether or not it was already prepared.
  if (!player->Prepared) {
    Trace("StartPreload #" + std::to_string(index));
    Trace("Setting Preloading = True");
    Preloading = true;
    player->StartPrepare();
  }
  player->InUse = true;
}

void TShowController::ClearPreloading() {
  Trace("ClearPreloading");
  Preloading = false;
  // The kick lets a command that waited for this preparation run soon.
  view_.KickIdle();
}

void TShowController::Trace(const std::string& text) {
  if (!Terminating) view_.Trace(text);
}

void TShowController::UpdateControls() {
  if (Terminating) return;
  const bool haveRing = ring_ != nullptr && ring_->Count() > 0;
  // In the outro, Back is enabled even with no earlier frame, since it leads back into the show.
  // During the splash, only Forward is enabled, whether or not clicks are used.
  RewertEnabled = State != stSplash && UseClicks && (State == stOutro || (haveRing && ring_->CanGoBack()));
  ForwardEnabled = State == stSplash || (State == stShowing && UseClicks);
  ExitEnabled = State != stSplash;
  ReturnEnabled = ReturnIndex != -1;
  PauseEnabled = AutoAdvanceChecked;
  PrintEnabled = haveRing && State == stShowing && ring_->CurrentPlayer()->IsFrame();
  UpdateCursor();
}

void TShowController::UpdateCursor() {
  // The cursor stays as it is while a transition draws (a mouse move may ask meanwhile).
  if (ExceptionShown || vl::TransitionRunning()) return;
  TShowCursor cursor = TShowCursor::Default;
  // Priority runs in order: a hidden cursor outside the splash and outro, or a show without
  // clicks, shows no cursor; otherwise a pause shows the pause cursor; otherwise the default
  // cursor.
  if ((CursorHidden && State != stSplash && State != stOutro) || !UseClicks)
    cursor = TShowCursor::NoCursor;
  else if (PauseChecked)
    cursor = TShowCursor::Pause;
  view_.SetScreenCursor(cursor);
}

bool TShowController::KeyDown(int key) {
  if (vl::TransitionRunning()) {
    // Any key during a transition, even one the show does not use, only asks to skip the
    // transition and counts as handled.
    SkipTransitions = true;
    return true;
  }
  switch (key) {
    case keyEnter:
    case keyKeypadEnter:
    case keySpace:
    case keyRight:
      ForwardButtonClick();
      return true;
    case keyEscape:
      ExitButtonClick();
      return true;
    case keyLeft:
      RewertButtonClick();
      return true;
    case keyPageUp:
    case keyPageDown:
    case keyUp:
    case keyDown:
      if (view_.HasDisplayer()) {
        const int page = view_.PageScrollStep();
        // Page keys move by the view's page step and arrow keys by 7 pixels.
        view_.ScrollBy(key == keyPageUp ? -page : key == keyPageDown ? page : key == keyUp ? -7 : 7);
      }
      return true;
    case keyP:
      if (PauseEnabled) PauseMenuItemClick();
      return true;
    default:
      return false;
  }
}

void TShowController::ForwardButtonClick() {
  if (ForwardEnabled) ForwardMenuItemClick();
}

void TShowController::RewertButtonClick() {
  if (RewertEnabled) RevertMenuItemClick();
}

void TShowController::ExitButtonClick() {
  // Before the show runs, Exit is off; once the splash was clicked, the start waits and Esc is kept.
  if (ExitEnabled || CommandWaits()) ExitMenuItemClick();
}

void TShowController::ReturnButtonClick() {
  if (ReturnEnabled) ReturnMenuItemClick();
}

void TShowController::ForwardMenuItemClick() {
  if (vl::TransitionRunning())
    SkipTransitions = true;
  else if (UseClicks)
    RequestCommand(cmdForward);
}

void TShowController::RevertMenuItemClick() {
  // A disabled Back beeps instead of acting.
  if (!RewertEnabled) {
    view_.Beep();
    return;
  }
  if (vl::TransitionRunning())
    SkipTransitions = true;
  else if (UseClicks)
    RequestCommand(cmdBack);
}

void TShowController::ReturnMenuItemClick() {
  if (CommandWaits()) return;
  GotoIndex = ReturnIndex;
  // Clearing the return point turns Return off at the next UpdateControls, so each link can be
  // returned from once.
  ReturnIndex = -1;
  SetPending(cmdGoto);
}

void TShowController::ExitMenuItemClick() {
  // During the splash, exit is requested even though ExitEnabled is off.
  if (State != stSplash) {
    if (!ExitEnabled) return;
    // While a command waits, Esc is kept as an exit: the person wants out, not back to a menu.
    if (ReturnEnabled && State == stShowing && !CommandWaits()) {
      ReturnButtonClick();
      return;
    }
  }
  RequestCommand(cmdExit);
}

void TShowController::PauseMenuItemClick() {
  PauseChecked = !PauseChecked;
  UpdateControls();
}

void TShowController::AutoAdvanceMenuItemClick() {
  AutoAdvanceChecked = !AutoAdvanceChecked;
  // Turning auto-advance on asks for the seconds. An entry that is invalid, or below 1, shows an
  // error and leaves the settings as they were; turning it off only clears the use of time-outs.
  if (AutoAdvanceChecked) {
    const std::string current = std::to_string(settings_.GetTimeOutSecs());
    // A cancelled box answers its default, as the platform's input box does.
    const std::string entered =
        vl::Dialogs()
            .InputBox("Vellumark - Replayer", "Please specify seconds between each slide (min 1)", current)
            .value_or(current);
    int seconds = 0;
    if (!ParseWholeNumber(entered, seconds)) {
      vl::ShowMessage(vl::MsgKind::Error,
                      ReplaceFirst("The value entered \"%s\" is not a valid number", "%s", entered),
                      vl::mbOK);
    } else if (seconds < 1) {
      vl::ShowMessage(vl::MsgKind::Error,
                      ReplaceFirst("The value entered \"%s\" must be at least 1 seconds", "%s", entered),
                      vl::mbOK);
    } else {
      settings_.SetTimeOutSecs(seconds);
      settings_.SetUseTimeOut(true);
    }
  } else {
    settings_.SetUseTimeOut(false);
  }
  UpdateControls();
}

void TShowController::AudioMenuItemClick() {
  AudioChecked = !AudioChecked;
  if (!AudioChecked) view_.StopAudio();
}

void TShowController::TransitionsMenuItemClick() {
  TransitionsChecked = !TransitionsChecked;
}

void TShowController::LinkClick(int fromIndex, int target) {
  if (CommandWaits()) return;
  // The node the link was clicked on becomes the place Return and Esc go back to.
  ReturnIndex = fromIndex;
  GotoIndex = target;
  SetPending(cmdGoto);
}

void TShowController::CursorOnTimeOutTimer() {
  // During a transition, the timer is left running, so it fires again and hides the cursor later.
  if (Terminating || vl::TransitionRunning()) return;
  view_.SetCursorTimer(false);
  CursorHidden = true;
  UpdateControls();
}

void TShowController::OutroTimerTimer() {
  view_.SetOutroTimer(false);
  ExitButtonClick();
}

void TShowController::MouseMoved(bool changed) {
  // Any move restarts the hide timer, but the cursor comes back only when the position really
  // changed.
  view_.SetCursorTimer(true);
  if (!changed) return;
  CursorHidden = false;
  UpdateControls();
}

std::string TShowController::PopupMenu1Popup() {
  // The hide timer stops so that the cursor stays visible while the menu is open.
  view_.SetCursorTimer(false);
  return ReplaceFirst(AutoAdvanceCaption, "%d", std::to_string(settings_.GetTimeOutSecs()));
}

void TShowController::HandleFatalError(const std::string& message) {
  // These flags are set before the message box: no idle pass runs while it shows, and UpdateCursor
  // leaves the default cursor alone. Terminating is set only after the message, so traces still
  // reach the view until then.
  ExceptionShown = true;
  idleArmed_ = false;
  view_.SetScreenCursor(TShowCursor::Default);
  view_.HideWindow();
  std::string text = "There was an problem with the %s and it needs to close. (System message: %s).";
  text = ReplaceFirst(text, "%s", vl::ApplicationTitle());
  text = ReplaceFirst(text, "%s", message);
  vl::ShowMessage(vl::MsgKind::Error, text, vl::mbOK);
  Terminating = true;
  view_.Terminate();
}
