#pragma once
// The new picture runs in from one side like paint dripping: every column (for the top and bottom
// sides) or row (for the left and right sides) advances at the same speed but starts with its own
// lag, so the front is ragged until the last drop arrives. Direction names the side it runs from.

#include "platform/effects/MaskedEffect.h"

namespace vl {

class DripEffect : public MaskedEffect {
 public:
  explicit DripEffect(EffectDirection direction);
  std::string Description() const override { return "Drip"; }

 protected:
  std::uint32_t BuildTurns(int width, int height, int top, int bottom,
                           std::span<std::uint32_t> turns) override;
  TurnsKey KeyOfTurns() const override {
    return {static_cast<int>(EffectFamily::Drip), static_cast<int>(from_)};
  }

 private:
  EffectDirection from_;
};

}  // namespace vl
