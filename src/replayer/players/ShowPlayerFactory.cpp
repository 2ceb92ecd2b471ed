/*
 * Both makers hand each player a reference to the factory's one Context, which is why it must
 * outlive them.
 */
#include "replayer/players/ShowPlayerFactory.h"

#include "replayer/players/AudioPlayer_VLV.h"
#include "replayer/players/FramePlayer_VLV.h"

std::unique_ptr<TVLPlayer> TShowPlayerFactory::MakeFramePlayer(TVLNodeData* node, int index) {
  return std::make_unique<TFramePlayer>(node, index, Context);
}

std::unique_ptr<TVLPlayer> TShowPlayerFactory::MakeAudioPlayer(TVLNodeData* node, int index) {
  return std::make_unique<TAudioPlayer>(node, index, Context);
}
