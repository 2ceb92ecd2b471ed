#include "replayer/ui/ShowController.h"

#include <sstream>

#include <gtest/gtest.h>

#include "FakePlayers.h"
#include "ScriptedDialogService.h"
#include "platform/effects/TransitionGuard.h"
#include "pool/kestroError.h"
#include "replayer/div/ShowClock.h"

namespace {

using vl::test::Fake;
using vl::test::FakePlayer;
using vl::test::MakeRing;

// Records each view request as a counter or flag instead of drawing; the initial values, such as
// the splash timer on, are what a test sees before the controller changes them, and the fixed page
// step of 550 is what the scroll test adds up.
class FakeView : public TShowView {
 public:
  void CreateDisplayer() override { ++displayersMade; }
  bool HasDisplayer() const override { return displayersMade > 0; }
  void ShowOutro() override { outro = true; }
  void HideOutro() override { outro = false; }
  void CloseShow() override { closed = true; }
  void SetSplashTimer(bool enabled) override { splashTimer = enabled; }
  void SetOutroTimer(bool enabled) override { outroTimer = enabled; }
  void SetCursorTimer(bool enabled) override { cursorTimer = enabled; }
  void SetScreenCursor(TShowCursor c) override { cursor = c; }
  void Beep() override { ++beeps; }
  void ScrollBy(int dy) override { scrolled += dy; }
  int PageScrollStep() const override { return 550; }
  void AudioRampStep() override {}
  void SetChannelsFullVolume() override { ++fullVolume; }
  void StopAudio() override { ++audioStops; }
  void Trace(const std::string& text) override { traces.push_back(text); }
  void HideWindow() override { hidden = true; }
  void Terminate() override { terminated = true; }

  int displayersMade = 0;
  bool outro = false, closed = false, splashTimer = true, outroTimer = false, cursorTimer = false;
  bool hidden = false, terminated = false;
  TShowCursor cursor = TShowCursor::Default;
  int beeps = 0, scrolled = 0, fullVolume = 0, audioStops = 0;
  std::vector<std::string> traces;
};

// Keeps the options in plain fields, so a test can set them before building the controller and
// read what the auto-advance dialog wrote back.
class FakeSettings : public TShowSettings {
 public:
  bool GetUseClicks() const override { return useClicks; }
  bool GetUseTimeOut() const override { return useTimeOut; }
  void SetUseTimeOut(bool v) override { useTimeOut = v; }
  int GetTimeOutSecs() const override { return timeOutSecs; }
  void SetTimeOutSecs(int v) override { timeOutSecs = v; }
  bool useClicks = true, useTimeOut = false;
  int timeOutSecs = 5;
};

// A show on a virtual clock: a controller over a ring of stand-in players.
class Show {
 public:
  // Members are built in declaration order: now and the fakes come before clock_, and clock_
  // before controller, so the clock's lambda and the controller find them initialised.
  Show(const std::string& layout, bool loop, bool useClicks = true, bool showSplash = true)
      : clock_([this] { return now; }), controller(view, settings) {
    // UseClicks is set on the settings and on the controller alike, so both hold the same option.
    settings.useClicks = useClicks;
    controller.UseClicks = useClicks;
    controller.ShowSplash = showSplash;
    // The ring's players are given runs, and Runs() turns it into the comma-separated order the
    // tests compare.
    controller.SetRing(MakeRing(layout, loop, &runs));
    // Every player gets the same timeout, 0 unless changed; since it is copied only here, the
    // time-out test sets the players' timeoutMs directly instead.
    for (int i = 0; i < controller.Ring()->Count(); ++i)
      Fake(*controller.Ring(), i).timeoutMs = frameTimeoutMs;
    controller.UpdateControls();
    controller.SetLoaded(true);
    // An empty layout has no node 0, so no preload is started.
    if (!layout.empty()) controller.StartPreload(0);
  }
  // Runs idle passes until nothing is left to do (bounded).
  void Settle() {
    // The 50-pass bound keeps a show that never settles, such as a looping audio ring, from
    // hanging the test; Settle returns only when the extra pass still leaves no command pending.
    for (int pass = 0; pass < 50; ++pass) {
      controller.AppIdle();
      if (controller.PendingCommand == TShowController::cmdNone && !controller.Preloading) {
        controller.AppIdle();  // one more pass may notice a finished player
        if (controller.PendingCommand == TShowController::cmdNone) return;
      }
    }
  }
  // Steps separated by blanks: start, right, left, esc, space, enter, p, up, down, pgup, pgdn,
  // link:N (a linked object to node N on the current frame), wait:MS, outro (the outro timer),
  // menu-exit (the popup menu's Exit).
  void Play(const std::string& script) {
    std::istringstream in(script);
    std::string step;
    // An unknown step adds a failure but the script goes on; every step, waits included, is
    // followed by a settle.
    while (in >> step) {
      if (step == "start")
        controller.SplashImageClick();
      else if (step == "right")
        controller.KeyDown(TShowController::keyRight);
      else if (step == "left")
        controller.KeyDown(TShowController::keyLeft);
      else if (step == "esc")
        controller.KeyDown(TShowController::keyEscape);
      else if (step == "space")
        controller.KeyDown(TShowController::keySpace);
      else if (step == "enter")
        controller.KeyDown(TShowController::keyEnter);
      else if (step == "p")
        controller.KeyDown(TShowController::keyP);
      else if (step == "up")
        controller.KeyDown(TShowController::keyUp);
      else if (step == "down")
        controller.KeyDown(TShowController::keyDown);
      else if (step == "pgup")
        controller.KeyDown(TShowController::keyPageUp);
      else if (step == "pgdn")
        controller.KeyDown(TShowController::keyPageDown);
      else if (step == "outro")
        controller.OutroTimerTimer();
      else if (step == "menu-exit")
        controller.ExitMenuItemClick();
      else if (step.rfind("link:", 0) == 0)
        controller.LinkClick(controller.Ring()->Current, std::stoi(step.substr(5)));
      else if (step.rfind("wait:", 0) == 0) {
        // Time passes in steps of 100 ms with idle passes between, as the tick would run them.
        for (int left = std::stoi(step.substr(5)); left > 0; left -= 100) {
          // Waits round up to whole 100 ms steps: wait:150 runs two steps, at +100 and +200.
          now += 100;
          Settle();
        }
      } else
        ADD_FAILURE() << "unknown step " << step;
      Settle();
    }
  }
  // Joins the indices with commas and no trailing comma, so a show where nothing ran gives the
  // empty string.
  std::string Runs() const {
    std::string out;
    for (int r : runs) out += (out.empty() ? "" : ",") + std::to_string(r);
    return out;
  }

  uint32_t now = 1000;
  uint32_t frameTimeoutMs = 0;
  std::vector<int> runs;
  FakeView view;
  FakeSettings settings;

 private:
  vl::ScopedShowClock clock_;

 public:
  TShowController controller;
};

// Each case gives the layout, looping, clicks and splash options, a script, and the expected run
// order, controller state and view flags; in every case at most one displayer is made. In the AA
// case the audio nodes loop on their own, so the run list depends on how many passes Settle allows
// and is not compared.
TEST(ShowControllerTest, CommandsAndKeysDriveTheShow) {
  struct Case {
    const char* layout;
    bool loop;
    bool useClicks;
    bool splash;
    const char* script;
    const char* runs;
    int state;
    bool outro;
    bool closed;
  };
  const Case cases[] = {
      {"FFF", false, true, true, "", "", 0, false, false},  // the splash waits
      {"FFF", false, true, true, "start", "0", 1, false, false},
      {"FFF", false, true, true, "start right space enter", "0,1,2", 2, true, false},  // past the last: outro
      {"FFF", false, true, true, "start right right right outro", "0,1,2", 2, true, true},
      {"FFF", false, true, false, "start right right right", "0,1,2", 1, false,
       true},  // no splash: closes at once
      {"FFF", false, true, true, "start esc", "0", 2, true, false},
      {"FFF", false, true, true, "start esc esc", "0", 2, true, true},
      {"FFF", false, true, true, "esc right", "", 0, false, false},  // exit and forward wait for the show
      {"FFF", false, false, true, "start right space left", "0", 1, false,
       false},  // clicks off: keys do nothing
      {"FAF", false, true, true, "start right", "0,1,2", 1, false,
       false},  // audio nodes run on by themselves
      {"FAF", false, true, true, "start right left", "0,1,2,0", 1, false, false},
      {"FAFAF", false, true, true, "start right right left", "0,1,2,3,4,1,2", 1, false, false},
      {"FFF", false, true, true, "start right right right left", "0,1,2,2", 1, false,
       false},                                                                  // back from the outro
      {"FF", true, true, true, "start right right", "0,1,0", 1, false, false},  // looping wraps
      {"FF", true, true, true, "start right left", "0,1", 1, false, false},     // looping: no back
      {"FF", true, true, true, "start esc left", "0,0", 1, false, false},       // ... but back from the outro
      {"FFF", false, true, true, "start link:2", "0,2", 1, false, false},
      {"FFF", false, true, true, "start link:2 esc", "0,2,0", 1, false,
       false},  // Esc returns to the menu frame
      {"FFF", false, true, true, "start link:2 esc esc", "0,2,0", 2, true, false},
      {"FFF", false, true, true, "start link:7", "0", 1, false, false},  // a link outside the show is ignored
      {"", false, true, true, "start", "", 2, true, false},              // no nodes: straight to the outro
      {"AA", true, true, false, "start esc", "0,1,0,1,0", 1, false, true},  // looping audio: ends on Esc
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + (c.loop ? " loop" : "") + (c.useClicks ? "" : " noclicks") +
                 (c.splash ? "" : " nosplash") + ": " + c.script);
    Show show(c.layout, c.loop, c.useClicks, c.splash);
    show.Play(c.script);
    if (std::string(c.layout) != "AA") {
      EXPECT_EQ(show.Runs(), c.runs);  // a looping audio show runs as long as it is left to
    }
    EXPECT_EQ(show.controller.State, c.state);
    EXPECT_EQ(show.view.outro, c.outro);
    EXPECT_EQ(show.view.closed, c.closed);
    EXPECT_LE(show.view.displayersMade, 1);
  }
}

// With clicks off the right key does nothing and only the 2000 ms time-outs move the show: nothing
// after 1900 ms, node 1 by 2100, then node 2 and the outro within the next 4000.
TEST(ShowControllerTest, TimeOutsAdvanceAlsoWithoutClicks) {
  Show show("FFF", false, false);
  for (int i = 0; i < 3; ++i) Fake(*show.controller.Ring(), i).timeoutMs = 2000;
  show.Play("start right wait:1900");
  EXPECT_EQ(show.Runs(), "0");
  show.Play("wait:200");
  EXPECT_EQ(show.Runs(), "0,1");
  show.Play("wait:4000");
  EXPECT_EQ(show.Runs(), "0,1,2");
  EXPECT_EQ(show.controller.State, TShowController::stOutro);
  EXPECT_EQ(show.view.cursor, TShowCursor::NoCursor);  // clicks off: the cursor stays hidden
}

// Node 1 prepares slowly, so the right key waits: nothing more runs and the cursor shows the
// hourglass until FinishPrepare, after which the waiting command runs node 1 and the cursor is
// back to default.
TEST(ShowControllerTest, CommandsWaitForAPreparation) {
  Show show("FFF", false);
  Fake(*show.controller.Ring(), 1).instant = false;
  show.Play("start");
  EXPECT_TRUE(show.controller.Preloading);
  show.Play("right");
  EXPECT_EQ(show.Runs(), "0");
  EXPECT_EQ(show.view.cursor, TShowCursor::HourGlass);
  Fake(*show.controller.Ring(), 1).FinishPrepare();
  show.Settle();
  EXPECT_EQ(show.Runs(), "0,1");
  EXPECT_EQ(show.view.cursor, TShowCursor::Default);
}

TEST(ShowControllerTest, InputDuringAWaitNeverReplacesIt) {
  // The first slide, a run after Back, or a link's target takes long to prepare; the user presses on
  // meanwhile. The waiting command always runs first; an exit asked for meanwhile is kept and ends
  // the show right after it (Esc on a link's target would otherwise return to the menu frame).
  struct Case {
    const char* layout;
    int slow;  // the node whose preparation the test ends
    const char* before;
    const char* during;
    const char* runs;  // after the preparation has ended
    int returnIndex;
    bool exits;  // the show goes to the outro once the slide has run
  };
  const Case cases[] = {
      {"FFF", 0, "", "start right", "0", -1, false},
      {"FFF", 0, "", "start space enter", "0", -1, false},
      {"FFF", 0, "", "start left", "0", -1, false},
      {"FFF", 0, "", "start esc", "0", -1, true},
      {"FFF", 0, "", "start esc right", "0", -1, true},
      {"FFF", 0, "", "start right esc", "0", -1, true},
      {"FFFFF", 2, "start", "link:2 right", "0,2", 0, false},
      {"FFFFF", 2, "start", "link:2 space", "0,2", 0, false},
      {"FFFFF", 2, "start", "link:2 left", "0,2", 0, false},
      {"FFFFF", 2, "start", "link:2 esc", "0,2", 0, true},
      {"FFFFF", 2, "start", "link:2 menu-exit", "0,2", 0, true},
      {"FFFFF", 2, "start", "link:2 link:4", "0,2", 0, false},  // a second link on the frame still shown
      {"FFF", 0, "start right", "left right", "0,1,0", -1, false},
      {"FFF", 0, "start right", "left esc", "0,1,0", -1, true},
  };
  // Each case runs the steps before, makes the slow node unprepared and non-instant, presses the
  // steps during and then ends the preparation. The slow node must be current afterwards; an
  // exiting show reaches the outro and closes on the outro timer without running more, and any
  // other show keeps its return index and moves on with the right key.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.layout) + ": " + c.before + " | " + c.during);
    Show show(c.layout, false);
    TRingList& ring = *show.controller.Ring();
    FakePlayer& slow = Fake(ring, c.slow);
    show.Play(c.before);
    // A node the earlier steps already prepared is cleaned up first, so it must prepare again and
    // the wait really happens.
    if (slow.Prepared) slow.Cleanup();
    slow.instant = false;
    // The cleanup above undid the constructor's preload of node 0, so with no earlier steps the
    // preload is started again, now with the slow player.
    if (std::string(c.before).empty()) show.controller.StartPreload(c.slow);
    show.Play(c.during);
    EXPECT_TRUE(show.controller.Preloading);
    EXPECT_FALSE(show.view.outro);
    // A show that ends does not wait for the slide after this one first.
    if (c.exits) Fake(ring, c.slow + 1).instant = false;
    slow.FinishPrepare();
    ASSERT_NO_THROW(show.Settle());
    EXPECT_EQ(show.Runs(), c.runs);
    EXPECT_EQ(ring.Current, c.slow);
    if (c.exits) {
      EXPECT_EQ(show.controller.State, TShowController::stOutro);
      EXPECT_TRUE(show.view.outro);
      show.Play("outro");
      EXPECT_TRUE(show.view.closed);
      EXPECT_EQ(show.Runs(), c.runs);
      continue;
    }
    EXPECT_EQ(show.controller.State, TShowController::stShowing);
    EXPECT_EQ(show.controller.ReturnIndex, c.returnIndex);
    EXPECT_FALSE(show.view.outro);
    // The show goes on as usual once the slide is there.
    show.Play("right");
    EXPECT_EQ(ring.Current, c.slow + 1);
  }
}

// While a transition guard lives, the right, left and Esc keys are reported as handled and, like
// the forward menu item, queue no command but set SkipTransitions; once the guard ends, settling
// runs nothing past node 0.
TEST(ShowControllerTest, AKeyDuringATransitionOnlySkipsIt) {
  Show show("FFF", false);
  show.Play("start");
  {
    vl::TransitionGuard transition;
    for (int key : {TShowController::keyRight, TShowController::keyLeft, TShowController::keyEscape})
      EXPECT_TRUE(show.controller.KeyDown(key));
    show.controller.ForwardMenuItemClick();
    EXPECT_EQ(show.controller.PendingCommand, TShowController::cmdNone);
    EXPECT_TRUE(show.controller.SkipTransitions);
  }
  show.Settle();
  EXPECT_EQ(show.Runs(), "0");
}

// Before the start only forward is enabled. Once the leading audio node has run into the first
// frame, print and exit are enabled, RewertEnabled only after a frame has a frame before it, and a
// link from node 2 to node 0 enables return to index 2.
TEST(ShowControllerTest, EnabledCommandsFollowTheState) {
  Show show("AFF", false);
  EXPECT_TRUE(show.controller.ForwardEnabled);
  EXPECT_FALSE(show.controller.ExitEnabled);
  EXPECT_FALSE(show.controller.RewertEnabled);
  EXPECT_FALSE(show.controller.PrintEnabled);
  show.Play("start");  // the audio node runs on to the first frame
  EXPECT_EQ(show.Runs(), "0,1");
  EXPECT_FALSE(show.controller.RewertEnabled);  // only audio before
  EXPECT_TRUE(show.controller.PrintEnabled);
  EXPECT_TRUE(show.controller.ExitEnabled);
  show.Play("right");
  EXPECT_TRUE(show.controller.RewertEnabled);
  show.Play("link:0");
  EXPECT_TRUE(show.controller.ReturnEnabled);
  EXPECT_EQ(show.controller.ReturnIndex, 2);
}

// Scroll keys do nothing before a displayer exists; afterwards up and down move 7 each and the
// page keys the view's 550, giving the sum below.
TEST(ShowControllerTest, ScrollKeysNeedTheDisplayer) {
  Show show("F", false);
  show.Play("down pgdn");
  EXPECT_EQ(show.view.scrolled, 0);
  show.Play("start down down up pgdn pgup pgdn");
  EXPECT_EQ(show.view.scrolled, 7 + 7 - 7 + 550 - 550 + 550);
}

// Cases are hidden cursor, state, clicks and pause. With clicks off the cursor is always hidden; a
// hidden cursor stays hidden only in state 1, and a pause shows the pause cursor unless the cursor
// is hidden.
TEST(ShowControllerTest, CursorChoice) {
  struct Case {
    bool hidden;
    int state;
    bool useClicks;
    bool paused;
    TShowCursor cursor;
  };
  const Case cases[] = {
      {false, 1, true, false, TShowCursor::Default},   {true, 1, true, false, TShowCursor::NoCursor},
      {true, 0, true, false, TShowCursor::Default},    {true, 2, true, false, TShowCursor::Default},
      {false, 1, false, false, TShowCursor::NoCursor}, {false, 0, false, false, TShowCursor::NoCursor},
      {false, 1, true, true, TShowCursor::Pause},      {true, 1, true, true, TShowCursor::NoCursor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hidden << c.state << c.useClicks << c.paused);
    Show show("F", false, c.useClicks);
    show.controller.CursorHidden = c.hidden;
    show.controller.State = static_cast<TShowController::ShowState>(c.state);
    show.controller.PauseChecked = c.paused;
    show.controller.UpdateCursor();
    EXPECT_EQ(show.view.cursor, c.cursor);
  }
}

// Moving the mouse shows the cursor and starts its timer; the timer hides the cursor and stops
// itself, but during a transition it leaves the cursor as it is. The popup text carries the
// settings' 5 seconds.
TEST(ShowControllerTest, TheCursorHidesAfterTheMouseRests) {
  Show show("FF", false);
  show.Play("start");
  show.controller.MouseMoved(true);
  EXPECT_TRUE(show.view.cursorTimer);
  EXPECT_EQ(show.view.cursor, TShowCursor::Default);
  show.controller.CursorOnTimeOutTimer();
  EXPECT_FALSE(show.view.cursorTimer);
  EXPECT_EQ(show.view.cursor, TShowCursor::NoCursor);
  {
    vl::TransitionGuard transition;  // never while a transition draws
    show.controller.CursorHidden = false;
    show.controller.CursorOnTimeOutTimer();
    EXPECT_FALSE(show.controller.CursorHidden);
  }
  EXPECT_EQ(show.controller.PopupMenu1Popup(), "Auto Advance (5 secs in general)");
}

// P toggles pause, and the cursor follows with the pause cursor while it is on.
TEST(ShowControllerTest, PauseTogglesWithP) {
  Show show("F", false);
  show.Play("start p");
  EXPECT_TRUE(show.controller.PauseChecked);
  EXPECT_EQ(show.view.cursor, TShowCursor::Pause);
  show.Play("p");
  EXPECT_FALSE(show.controller.PauseChecked);
}

// Each case scripts the input box answer and, when an error is expected, an OK for the message.
// Only a whole number of at least 1 is stored with the time-out on; a cancel keeps 5 and still
// turns it on; letters, trailing letters, an empty entry, 0 and negatives each show one message,
// keep 5 and leave the time-out off. The menu item ends up checked in every case.
TEST(ShowControllerTest, AutoAdvanceAsksForTheSeconds) {
  struct Case {
    std::optional<std::string> entry;
    const char* message;  // empty: accepted
    int secs;
    bool useTimeOut;
  };
  const Case cases[] = {
      {"12", "", 12, true},
      {std::nullopt, "", 5, true},  // cancelled: the box answers its default
      {"abc", "The value entered \"abc\" is not a valid number", 5, false},
      {"4x", "The value entered \"4x\" is not a valid number", 5, false},
      {"", "The value entered \"\" is not a valid number", 5, false},
      {"0", "The value entered \"0\" must be at least 1 seconds", 5, false},
      {"-3", "The value entered \"-3\" must be at least 1 seconds", 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry.value_or("<cancel>"));
    vl::test::ScopedScriptedDialogs dialogs;
    Show show("F", false);
    show.controller.AutoAdvanceChecked = false;
    dialogs->AnswerInput(c.entry);
    if (*c.message) dialogs->AnswerMessage(vl::ModalResult::OK);
    show.controller.AutoAdvanceMenuItemClick();
    ASSERT_FALSE(dialogs->Recorded().empty());
    EXPECT_EQ(dialogs->Recorded()[0].caption, "Vellumark - Replayer");
    EXPECT_EQ(dialogs->Recorded()[0].prompt, "Please specify seconds between each slide (min 1)");
    if (*c.message) {
      ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
      EXPECT_EQ(dialogs->MessageTexts()[0], c.message);
    } else {
      EXPECT_TRUE(dialogs->MessageTexts().empty());
    }
    EXPECT_TRUE(show.controller.AutoAdvanceChecked);
    EXPECT_EQ(show.settings.timeOutSecs, c.secs);
    EXPECT_EQ(show.settings.useTimeOut, c.useTimeOut);
  }
  // With the item already checked, clicking unchecks it without asking, turns the time-out off and
  // disables pause.
  Show show("F", false);
  show.settings.useTimeOut = true;
  show.controller.AutoAdvanceMenuItemClick();  // unchecking asks nothing
  EXPECT_FALSE(show.settings.useTimeOut);
  EXPECT_FALSE(show.controller.PauseEnabled);
}

// A fatal error shows one message containing the system text, hides the window, terminates and
// disarms idle processing, so a later right key runs nothing more.
TEST(ShowControllerTest, AFatalErrorEndsTheShowWithItsMessage) {
  vl::test::ScopedScriptedDialogs dialogs;
  Show show("FF", false);
  show.Play("start");
  dialogs->AnswerMessage(vl::ModalResult::OK);
  show.controller.HandleFatalError("Picture could not be loaded");
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find(
                "and it needs to close. (System message: Picture could not be loaded)."),
            std::string::npos);
  EXPECT_TRUE(show.view.hidden);
  EXPECT_TRUE(show.view.terminated);
  EXPECT_FALSE(show.controller.IdleArmed());
  show.Play("right");
  EXPECT_EQ(show.Runs(), "0");
}

}  // namespace
