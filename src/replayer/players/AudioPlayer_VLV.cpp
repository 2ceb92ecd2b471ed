/*
 * An audio player needs no loading: it counts as prepared as soon as preparation starts. Running
 * hands the node's path to the shared TShowAudio from the context, which also decides when the
 * node is finished. The node's file, volume and channel reach the audio through the
 * IAudioNodeSettings overrides.
 */
#include "replayer/players/AudioPlayer_VLV.h"

#include <algorithm>

#include "model/SlideNodes_Prj.h"
#include "replayer/div/RingL_VLV.h"
#include "replayer/ui/ShowController.h"

TAudioPlayer::TAudioPlayer(TVLNodeData* node, int nodeIndex, TShowPlayerContext& context)
    : TVLPlayer(node, nodeIndex), context_(context) {}

TAudioNode* TAudioPlayer::AudioNode() const {
  return dynamic_cast<TAudioNode*>(Node);
}

void TAudioPlayer::StartPrepare() {
  TVLPlayer::StartPrepare();
  SetPrepared(true);
  Preparing = false;
  if (Host != nullptr) Host->ClearPreloading();
}

bool TAudioPlayer::IsVisualShow() const {
  // Without audio in the context the show is taken as visual.
  return context_.Audio != nullptr ? !context_.Audio->AudioOnly : true;
}

bool TAudioPlayer::FrameFollows() const {
  if (Ring == nullptr) return false;
  // The scan starts at this player's own index (a negative index counts from 0) and does not wrap,
  // even in a looping ring.
  for (int i = std::max(0, NodeIndex); i < Ring->Count(); ++i)
    if (Ring->Items(i)->IsFrame()) return true;
  return false;
}

void TAudioPlayer::Run() {
  StartPrepare();
  TVLPlayer::Run();
  TShowAudio* audio = context_.Audio;
  if (audio == nullptr) return;
  audio->RunNode(*this, MediaPath(), FrameFollows());
  // The caption shows the path as stored in the node, not the resolved MediaPath.
  if (audio->AudioOnly) {
    const std::string stored = Node != nullptr ? Node->GetMediaFilePath() : std::string();
    Caption = "Playing \"" + stored + "\"";
    if (context_.SetCaption) context_.SetCaption(Caption);
  }
}

bool TAudioPlayer::IsFinished() {
  TShowAudio* audio = context_.Audio;
  TShowController* controller = context_.Controller;
  const bool commandPending = controller != nullptr && controller->UseClicks &&
                              controller->PendingCommand != TShowController::cmdNone;
  // Without audio an audio node has nothing to wait for.
  if (audio == nullptr) return true;
  return audio->NodeFinished(*this, commandPending);
}

std::string TAudioPlayer::MediaFileName() const {
  return Node != nullptr ? Node->GetMediaFilePath() : std::string();
}

int TAudioPlayer::Volume() const {
  const TAudioNode* node = AudioNode();
  // Clamped to 0..100, so 150 gives 100 and -5 gives 0; without an audio node the volume is full,
  // 100.
  return node != nullptr ? std::clamp(node->GetVolume(), 0, 100) : 100;
}

bool TAudioPlayer::SecondChannelSelected() const {
  const TAudioNode* node = AudioNode();
  return node != nullptr && node->GetSecondChannelSelected();
}
