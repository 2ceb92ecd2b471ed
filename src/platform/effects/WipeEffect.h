#pragma once
// A straight edge crosses the area and leaves the new picture behind it; an optional band along the
// edge changes its pixels in a scattered order, so the edge looks frayed and flickers as it moves.
// Directions and the band width as described for the Wipe family in TransitionEffect.h.

#include "platform/effects/MaskedEffect.h"

namespace vl {

class WipeEffect : public MaskedEffect {
 public:
  WipeEffect(EffectDirection direction, int bandWidth);
  std::string Description() const override { return "Wipe"; }

 protected:
  std::uint32_t BuildTurns(int width, int height, int top, int bottom,
                           std::span<std::uint32_t> turns) override;
  TurnsKey KeyOfTurns() const override {
    return {static_cast<int>(EffectFamily::Wipe), static_cast<int>(direction_), band_};
  }

 private:
  EffectDirection direction_;
  int band_;
};

}  // namespace vl
