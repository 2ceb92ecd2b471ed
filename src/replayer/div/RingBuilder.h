#pragma once
// Builds the ring of players for a loaded project: one player per node, in node order. Frame nodes
// get frame players, audio nodes audio players; what those are comes from the factory, so the
// builder stands apart from the players' own units.

#include <memory>

#include "replayer/div/RingL_VLV.h"

class TPrjData;
class TVLNodeData;

class TPlayerFactory {
 public:
  virtual ~TPlayerFactory() = default;
  virtual std::unique_ptr<TVLPlayer> MakeFramePlayer(TVLNodeData* node, int index) = 0;
  virtual std::unique_ptr<TVLPlayer> MakeAudioPlayer(TVLNodeData* node, int index) = 0;
};

struct TBuiltRing {
  std::unique_ptr<TRingList> Ring;
  // The show has no frame node.
  bool AudioOnly = true;
};

// Loop from the project. An image node fails an assertion (published shows hold none); a node of any
// other kind without player (or an empty slot) is a program error "Illegal nodetype".
TBuiltRing BuildRing(const TPrjData& project, TPlayerFactory& factory);
