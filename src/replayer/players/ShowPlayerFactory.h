#pragma once
// The players of a real show: frame players that prepare on a worker thread and audio players over
// the show's channels, all sharing one context that the window fills.

#include "replayer/div/RingBuilder.h"
#include "replayer/players/PlayerContext.h"

class TShowPlayerFactory : public TPlayerFactory {
 public:
  TShowPlayerFactory() = default;
  explicit TShowPlayerFactory(TShowPlayerContext context) : Context(std::move(context)) {}

  std::unique_ptr<TVLPlayer> MakeFramePlayer(TVLNodeData* node, int index) override;
  std::unique_ptr<TVLPlayer> MakeAudioPlayer(TVLNodeData* node, int index) override;

  // Read by every player made here; must outlive them.
  TShowPlayerContext Context;
};
