/*
 * Walks the project's nodes in order and asks the factory for one player per node, appending each
 * to a new ring that takes the project's Loop setting. The result also reports whether any frame
 * node was met.
 */
#include "replayer/div/RingBuilder.h"

#include "model/NodeData_Prj.h"
#include "model/PrjData_Prj.h"
#include "pool/Assert.h"
#include "pool/kestroError.h"

TBuiltRing BuildRing(const TPrjData& project, TPlayerFactory& factory) {
  TBuiltRing built;
  built.Ring = std::make_unique<TRingList>();
  built.Ring->Loop = project.GetLoop();
  built.Ring->SetCurrent(0);
  for (int i = 0; i < project.GetCount(); ++i) {
    TVLNodeData* node = project.GetItem(i);
    // An empty slot gets kind -1, which falls to the default branch.
    const int kind = node != nullptr ? node->GetKind() : -1;
    std::unique_ptr<TVLPlayer> player;
    switch (kind) {
      case TVLNodeData::KindImage:
        VL_ASSERT(false, "A published show holds no image nodes (node #" + std::to_string(i) + ")");
        break;
      case TVLNodeData::KindSound:
      case TVLNodeData::KindMidi:
      case TVLNodeData::KindAudio:
        player = factory.MakeAudioPlayer(node, i);
        break;
      case TVLNodeData::KindFrame:
        player = factory.MakeFramePlayer(node, i);
        // One frame node anywhere in the project is enough to make the show visual.
        built.AudioOnly = false;
        break;
      default:
        ksError().ProgError("Illegal nodetype", "TMainForm.BuildRing");
    }
    player->NodeIndex = i;
    player->Node = node;
    built.Ring->Add(std::move(player));
  }
  return built;
}
