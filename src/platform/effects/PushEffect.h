#pragma once
// The new picture enters from the side the direction leaves and pushes the old one out ahead of it.
// Right, Left, Down or Up; anything else acts as Right.

#include "platform/effects/TransitionEffect.h"

namespace vl {

class PushEffect : public TransitionEffect {
 public:
  explicit PushEffect(EffectDirection direction);
  std::string Description() const override { return "Push"; }

 protected:
  Rect OnDrawProgress(double progress) override;

 private:
  EffectDirection direction_;
};

}  // namespace vl
