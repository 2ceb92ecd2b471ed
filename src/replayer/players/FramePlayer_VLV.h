#pragma once
// The player of a frame node. Its preparation scales a frame made from a picture slide to the screen,
// then runs on a worker thread: the pictures are decoded and resampled there, and every step that
// touches the model's objects runs synchronised on the GUI thread. Running shows the frame through
// the frame displayer, starts the audio that waited for it and makes linked objects clickable; the
// player is finished on a click or when its time-out has passed.
//
// A preparation that fails ends the show through the controller's fatal-error message; it never
// leaves the show waiting. Freeing a player during its preparation cancels it and waits for the
// worker while its pending synchronised calls are served (or refused once the window shut them down).

#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Bitmap32.h"
#include "replayer/ShowAudio.h"
#include "replayer/players/PlayerContext.h"
#include "replayer/players/PrepareSizes.h"
#include "replayer/players/PrepareThread_VLV.h"
#include "replayer/players/VLPlayer_VLV.h"

class TFrameNodeData;
class TVLMediaObject;
class TVLObject;

// The thread of a frame's preparation, with the pictures it works on.
class TPrepareFrameThread : public TPrepareThread {
 public:
  using TPrepareThread::TPrepareThread;

  // One media object of the frame and what the worker does with its picture.
  struct Job {
    TVLMediaObject* Object = nullptr;
    int Index = 0;
    // The file an image object shows (decoded on the worker); empty when the GUI thread loads it.
    std::string File;
    bool IsImage = false;
    // The worker decoded (and fitted) the picture of File.
    bool Decoded = false;
    bool ShrinkToFit = false;
    bool EnlargeToFit = false;
    int Width = 0;
    int Height = 0;
    // The picture while the worker owns it, and what the worker does with it.
    std::unique_ptr<vl::Bitmap32> Picture;
    std::vector<vl::ResampleStep> Steps;
  };
  std::vector<Job> Jobs;
};

class TFramePlayer : public TVLPlayer, private IAudioStartTarget {
 public:
  // context: kept by the window as long as the ring (not owned).
  TFramePlayer(TVLNodeData* node, int nodeIndex, TShowPlayerContext& context);
  // Cancels a running preparation and waits for its worker (see the top of this file).
  ~TFramePlayer() override;

  void Run() override;
  void Stop() override;
  bool IsFinished() override;
  int IdleWaitMs() const override;
  void PrepareBody() override;
  void StartPrepare() override;
  void Cleanup() override;
  void WaitUntilReady() override;
  bool HasThread() const override { return Thread != nullptr; }
  const char* ClassName() const override { return "TFramePlayer"; }

  TFrameNodeData* FrameNode() const;
  // A linked object of the shown frame was clicked: the controller goes to its node.
  void LinkClick(TVLObject& sender);
  // The end handler of the preparation thread (GUI thread): frees it; a failed preparation ends the
  // show with its message.
  void ThreadTerminate(TPrepareThread& thread);

  // Whether the preparation ended in failure (the thread is gone, the show ends).
  bool PrepareFailed = false;

  // Fits a frame made from a picture slide to the screen (the project's ShrinkToFit and
  // EnlargeToFit); other frames stay as they are.
  void FitFrameToScreen();

  // 0 until the frame was tested for enlarging; then the enlarging ratio (also when 1 or less).
  double ScaleFactor = 0;
  vl::Ratio Scale{0, 1};
  std::unique_ptr<TPrepareFrameThread> Thread;

 private:
  void AddToStartTick(int64_t ms) override;
  // Serves the worker's calls until it has ended.
  void WaitForThreadEnd();
  // Runs fn on the GUI thread and waits for it; then stops when the preparation was cancelled.
  void Synchronized(const std::function<void()>& fn);
  void CollectJobs();
  void DecodePictures();
  std::unique_ptr<vl::Bitmap32> DecodeAndFit(const TPrepareFrameThread::Job& job);
  void HandOverPictures();
  void ResamplePictures();
  void TakeBackPictures();
  void RenderObjects();
  void CenterBackground();
  // The transition the background will start with, when nothing is left to draw at its start, and
  // the sizes it may run over: the frame's, and the screen's for a frame shown after one of another
  // size. Read on the GUI thread, as the frame's display will read it.
  struct NextTransition {
    int Id = -1;
    vl::Point Frame, Screen;
  };
  NextTransition TransitionToWarm() const;
  // Works out that transition's tables on the worker, so that its first frame finds them kept.
  void WarmTransition(const NextTransition& next);
  void ReducePalette();
  void FinishPreparation();
  void ScaleObjects(vl::Ratio x);
  bool ProjectBool(const char* name) const;

  TShowPlayerContext& context_;
  // Receives the end of a preparation thread on the GUI thread; the event names the thread by its
  // serial, so an event of a thread freed meanwhile finds nothing.
  std::unique_ptr<QObject> endReceiver_;
  // The background and its children before the centring moved them (objects owned by the node).
  std::vector<std::pair<TVLObject*, vl::Rect>> movedBounds_;
  unsigned threadSerial_ = 0;
};
