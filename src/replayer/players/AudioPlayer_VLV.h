#pragma once
// The player of an audio node: nothing to prepare; running queues the node's file on the channel the
// node selects, to start with the next frame when one follows. In a show with frames it is finished
// at once; in a show of audio only it lasts until its channel is idle with nothing deferred, or until
// a command is given.

#include "replayer/ShowAudio.h"
#include "replayer/players/PlayerContext.h"
#include "replayer/players/VLPlayer_VLV.h"

class TAudioNode;

class TAudioPlayer : public TVLPlayer, private IAudioNodeSettings {
 public:
  // context: kept by the window as long as the ring (not owned).
  TAudioPlayer(TVLNodeData* node, int nodeIndex, TShowPlayerContext& context);

  // Prepared at once; the controller may run commands again.
  void StartPrepare() override;
  void Run() override;
  bool IsFinished() override;
  const char* ClassName() const override { return "TAudioPlayer"; }

  TAudioNode* AudioNode() const;
  // The show has a frame node.
  bool IsVisualShow() const;
  // Some player from this one to the end of the ring (without wrapping) is a frame player.
  bool FrameFollows() const;
  // The window's caption in a show of audio only (empty otherwise).
  std::string Caption;

 private:
  // IAudioNodeSettings
  std::string MediaFileName() const override;
  int Volume() const override;
  bool SecondChannelSelected() const override;

  TShowPlayerContext& context_;
};
