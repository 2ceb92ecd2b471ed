#pragma once
// Stand-in players for the ring and the controller: a kind without a model node, a log of runs,
// and a preparation that ends at once or when the test says so.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replayer/div/RingL_VLV.h"
#include "replayer/players/VLPlayer_VLV.h"

namespace vl::test {

class FakePlayer : public TVLPlayer {
 public:
  FakePlayer(int kind, int index, std::vector<int>* runs = nullptr)
      : TVLPlayer(nullptr, index), kind_(kind), runs_(runs) {
    // Audio stand-ins need no preparation.
    if (!IsFrame()) SetPrepared(true);
  }
  int NodeKind() const override { return kind_; }
  void Run() override {
    TVLPlayer::Run();
    if (runs_ != nullptr) runs_->push_back(NodeIndex);
  }
  void StartPrepare() override {
    TVLPlayer::StartPrepare();
    ++prepares;
    if (instant) FinishPrepare();
  }
  void FinishPrepare() {
    if (!Preparing) return;
    Preparing = false;
    SetPrepared(true);
    if (Host != nullptr) Host->ClearPreloading();
  }
  void Cleanup() override {
    ++cleanups;
    if (IsFrame()) TVLPlayer::Cleanup();
  }
  // Frames finish after timeoutMs when set (0: never); audio at once.
  bool IsFinished() override {
    if (!IsFrame()) return true;
    return timeoutMs != 0 && uint32_t(ShowTicksNow() - StartTick) >= timeoutMs;
  }
  static uint32_t ShowTicksNow();

  bool instant = true;
  uint32_t timeoutMs = 0;
  int prepares = 0;
  int cleanups = 0;

 private:
  int kind_;
  std::vector<int>* runs_;
};

// A ring from a layout: "F" frame, "A" audio, one letter per node.
std::unique_ptr<TRingList> MakeRing(const std::string& layout, bool loop, std::vector<int>* runs = nullptr);
FakePlayer& Fake(TRingList& ring, int index);

}  // namespace vl::test
