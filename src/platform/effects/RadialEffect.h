#pragma once
// Lines turning about a pivot (the centre, the middle of an edge or a corner) sweep the new picture
// in. Styles and substyles as described for the Radial family in TransitionEffect.h.

#include "platform/effects/MaskedEffect.h"

namespace vl {

class RadialEffect : public MaskedEffect {
 public:
  RadialEffect(int style, int substyle);
  std::string Description() const override { return "Radial"; }

 protected:
  std::uint32_t BuildTurns(int width, int height, int top, int bottom,
                           std::span<std::uint32_t> turns) override;
  TurnsKey KeyOfTurns() const override { return {static_cast<int>(EffectFamily::Radial), style_, substyle_}; }

 private:
  int style_;
  int substyle_;
};

}  // namespace vl
