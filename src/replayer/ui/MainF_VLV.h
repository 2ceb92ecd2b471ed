#pragma once
// The replayer's window: full screen, black, the splash before the show and the outro after it. It
// loads the project through posted messages once it is up, builds the ring of players, and hands
// everything else to the show controller: keys, clicks, the popup menu and the timers go there,
// and the idle pump runs the controller's passes.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QWidget>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/Bitmap32.h"
#include "platform/widgets/IdlePump.h"
#include "platform/widgets/Synchronize.h"
#include "replayer/AudioPlayer.h"
#include "replayer/LoadGfx_VL.h"
#include "replayer/ShowAudio.h"
#include "replayer/div/RingBuilder.h"
#include "replayer/ui/ShowController.h"
#include "replayer/ui/TraceF_Prj.h"

class TFrameNodeData;
class TPrjData;
class QPrinter;
class TFrameDisplayer;
struct TShowPlayerContext;

class TMainForm : public QWidget, private TShowView, private TShowSettings {
 public:
  // factory: makes the players of the ring (null: stand-ins that are ready at once and wait for
  // the user, until the real players are plugged in).
  TMainForm(std::string projectFile, bool showSplash, std::unique_ptr<TPlayerFactory> factory = nullptr,
            QWidget* parent = nullptr);
  ~TMainForm() override;

  TShowController& Controller() { return controller_; }
  TPrjData* Project() const { return project_.get(); }
  vl::SyncChannel& Sync() { return sync_; }
  bool AudioOnly() const { return audioOnly_; }
  // The trace lines, newest first.
  const std::deque<std::string>& TraceLines() const { return trace_; }
  QMenu* PopupMenu() const { return popup_; }
  TTraceForm& TraceForm() { return *traceForm_; }
  // Ctrl+T: the trace window, on top of the show.
  void ShowTraceForm();
  QAction* MenuItem(const char* name) const;
  // The frame displayer: null until the first frame is to be shown.
  TFrameDisplayer* Displayer() const { return displayer_.get(); }
  // The printer that Print Setup chooses and Print prints on.
  QPrinter& Printer();
  // The popup menu's print and save commands. Each holds the controller's InDialog while it runs,
  // however it ends; Print and Save need the current player to be a frame's.
  void PrintSetup1Click();
  void PrintMenuItemClick();
  void SaveSlideImageAsMenuItemClick();
  // The picture of a frame to print or save: the whole frame when the user wants the objects on top
  // (asked only when there are more than the background and its border), else the background alone.
  static std::unique_ptr<vl::Bitmap32> SlideBitmap(TFrameNodeData& node);
  // Ends the program at once, whatever the show is doing (the system asked it to stop): the window
  // closes and the event loop ends, so everything the show holds is released in order.
  void EndShow();
  // The show's audio channels (opened when the window is made; silent without a sound device).
  TShowAudio& Audio() { return *audio_; }
  // The idle pump that runs the show's passes.
  const vl::IdlePump& Pump() const { return pump_; }

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  // Posted set-up steps.
  void SetUp();
  void Load();
  void PlaceNoteLabel();
  void SyncMenu();
  // Ends the program after a message that the show cannot be played: a failed run (exit code 1).
  void TerminateFailed();
  // Runs an input, timer or idle step. Qt lets no exception through its event loop: the silent
  // abort ends the step, any other exception ends the show through the fatal-error handler.
  void Guarded(const std::function<void()>& action);
  // Runs a print or save command. What fails there is the user's system (no printer set up, a folder
  // that cannot be written): the message shows and the show goes on. Program errors still end it.
  void ReportingFailure(const std::function<void()>& action);

  // TShowView
  void CreateDisplayer() override;
  bool HasDisplayer() const override { return displayer_ != nullptr; }
  void ShowOutro() override;
  void HideOutro() override;
  void CloseShow() override;
  void SetSplashTimer(bool enabled) override;
  void SetOutroTimer(bool enabled) override;
  void SetCursorTimer(bool enabled) override;
  void SetScreenCursor(TShowCursor cursor) override;
  void Beep() override;
  void ScrollBy(int dy) override;
  int PageScrollStep() const override;
  void AudioRampStep() override;
  void SetChannelsFullVolume() override;
  void StopAudio() override;
  void Trace(const std::string& text) override;
  void HideWindow() override;
  void Terminate() override;
  void KickIdle() override;
  bool AudioRamping() const override;

  // TShowSettings
  bool GetUseClicks() const override;
  bool GetUseTimeOut() const override;
  void SetUseTimeOut(bool value) override;
  int GetTimeOutSecs() const override;
  void SetTimeOutSecs(int value) override;

  std::string projectFile_;
  std::unique_ptr<TPlayerFactory> factory_;
  std::unique_ptr<TPrjData> project_;
  TShowController controller_;
  vl::IdlePump pump_;
  vl::SyncChannel sync_;
  QLabel* splashImage_ = nullptr;
  QLabel* noteLabel_ = nullptr;
  QWidget* outroPanel_ = nullptr;
  QLabel* outroImage_ = nullptr;
  QMenu* popup_ = nullptr;
  // The popup menu's items SyncMenu sets, looked up on its first run.
  std::array<QAction*, 11> menuItems_{};
  QTimer cursorOnTimeOut_;
  QTimer splashTimer_;
  QTimer outroTimer_;
  QPoint lastMouse_{-1, -1};
  std::deque<std::string> trace_;
  std::unique_ptr<TTraceForm> traceForm_;
  // The node of the current frame player (asserted).
  TFrameNodeData& CurrentFrameNode() const;
  std::unique_ptr<TFrameDisplayer> displayer_;
  std::unique_ptr<QPrinter> printer_;
  // The screen cursor stands over every control's own while it is not the default.
  bool screenCursorSet_ = false;
  bool audioOnly_ = false;
  bool closing_ = false;
  // The show could not be played; the program's exit code says so.
  bool failed_ = false;

  // The players' side: their context (in the real factory; null with stand-ins), the frame
  // displayer's calls they make, the audio. Freed in reverse order: the channel logic before the
  // channels before their mixer.
  void SetUpPlayers();
  void ApplyProjectAudioSettings();
  void ShowFrameNode(TFrameNodeData& node);
  void HideFrameNode();
  TShowPlayerContext* playerContext_ = nullptr;
  vl::ReplayerPictureSource pictureSource_;
  vl::ObjectPictureSource* previousPictureSource_ = nullptr;
  std::unique_ptr<TDSAudioPlayer> mixerOwner_;
  std::unique_ptr<TAudioChannel> mainChannel_;
  std::unique_ptr<TAudioChannel> secondChannel_;
  std::unique_ptr<TShowAudio> audio_;
};
