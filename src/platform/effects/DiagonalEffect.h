#pragma once
// One or two diagonal edges sweep the area, between corners or between the middle diagonal and two
// corners. Styles and substyles as described for the Diagonal family in TransitionEffect.h.

#include "platform/effects/MaskedEffect.h"

namespace vl {

class DiagonalEffect : public MaskedEffect {
 public:
  DiagonalEffect(int style, int substyle);
  std::string Description() const override { return "Diagonal"; }

 protected:
  std::uint32_t BuildTurns(int width, int height, int top, int bottom,
                           std::span<std::uint32_t> turns) override;
  TurnsKey KeyOfTurns() const override {
    return {static_cast<int>(EffectFamily::Diagonal), style_, substyle_};
  }

 private:
  int style_;
  int substyle_;
};

}  // namespace vl
