#pragma once
// The area is cut into blocks of a given size that show the new picture one after another: in a
// scattered order, or painted by a roll that fills band after band of blocks (optionally turning at
// the end of each band like a snake). Styles and substyles as described for the Block family in
// TransitionEffect.h.

#include "platform/effects/MaskedEffect.h"

namespace vl {

class BlockEffect : public MaskedEffect {
 public:
  BlockEffect(int style, int substyle, int blockWidth, int blockHeight);
  std::string Description() const override { return "Block"; }

 protected:
  std::uint32_t BuildTurns(int width, int height, int top, int bottom,
                           std::span<std::uint32_t> turns) override;
  TurnsKey KeyOfTurns() const override {
    return {static_cast<int>(EffectFamily::Block), style_, substyle_, blockWidth_, blockHeight_};
  }

 private:
  int style_;
  int substyle_;
  int blockWidth_;
  int blockHeight_;
};

}  // namespace vl
