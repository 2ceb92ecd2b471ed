/*
 * Builds rings of FakePlayer from a layout string, with 'F' making a frame and any other letter an
 * audio player, each given its position as node index and the shared run log; Fake casts a ring
 * slot back to FakePlayer.
 */
#include "FakePlayers.h"

#include "model/NodeData_Prj.h"
#include "replayer/div/ShowClock.h"

namespace vl::test {

uint32_t FakePlayer::ShowTicksNow() {
  return vl::ShowTicks();
}

std::unique_ptr<TRingList> MakeRing(const std::string& layout, bool loop, std::vector<int>* runs) {
  auto ring = std::make_unique<TRingList>();
  ring->Loop = loop;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const int kind = layout[i] == 'F' ? TVLNodeData::KindFrame : TVLNodeData::KindAudio;
    ring->Add(std::make_unique<FakePlayer>(kind, static_cast<int>(i), runs));
  }
  return ring;
}

FakePlayer& Fake(TRingList& ring, int index) {
  return static_cast<FakePlayer&>(*ring.Items(index));
}

}  // namespace vl::test
