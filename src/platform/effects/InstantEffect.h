#pragma once
// No transition: the old picture stays until progress 1, which shows the new one at once.

#include "platform/effects/TransitionEffect.h"

namespace vl {

class InstantEffect : public TransitionEffect {
 public:
  std::string Description() const override { return "Instant"; }

 protected:
  void OnPrepare() override { showsNew_ = false; }
  Rect OnDrawProgress(double progress) override;

 private:
  bool showsNew_ = false;
};

}  // namespace vl
