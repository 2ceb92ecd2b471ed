#pragma once
// Every pixel of the area mixes from the old picture to the new one: each channel is
// (old * (256 - a) + new * a) / 256 with a = Round(progress * 256), so the mix moves monotonically
// and progress 1 gives the new picture exactly.

#include "platform/effects/TransitionEffect.h"

namespace vl {

class BlendEffect : public TransitionEffect {
 public:
  std::string Description() const override { return "Blend"; }

 protected:
  Rect OnDrawProgress(double progress) override;
};

}  // namespace vl
