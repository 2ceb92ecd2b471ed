#pragma once
// Fine patterns repeated over the area, each pixel in its turn: a scattered dissolve, spirals in 8x8
// cells, or thin diagonal bars that narrow or widen. Styles as described for the Fuse family in
// TransitionEffect.h.

#include "platform/effects/MaskedEffect.h"

namespace vl {

class FuseEffect : public MaskedEffect {
 public:
  explicit FuseEffect(int style);
  std::string Description() const override { return "Fuse"; }

 protected:
  std::uint32_t BuildTurns(int width, int height, int top, int bottom,
                           std::span<std::uint32_t> turns) override;
  TurnsKey KeyOfTurns() const override { return {static_cast<int>(EffectFamily::Fuse), style_}; }

 private:
  int style_;
};

}  // namespace vl
