#pragma once
// A circle grows from a point (the centre, a corner, the middle of a side) or shrinks into it.
// Styles and substyles as described for the Circle family in TransitionEffect.h.

#include "platform/effects/MaskedEffect.h"

namespace vl {

class CircleEffect : public MaskedEffect {
 public:
  CircleEffect(int style, int substyle);
  std::string Description() const override { return "Circle"; }

 protected:
  std::uint32_t BuildTurns(int width, int height, int top, int bottom,
                           std::span<std::uint32_t> turns) override;
  TurnsKey KeyOfTurns() const override { return {static_cast<int>(EffectFamily::Circle), style_, substyle_}; }

 private:
  int style_;
  int substyle_;
};

}  // namespace vl
