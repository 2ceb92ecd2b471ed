#pragma once
// The new picture slides (or is stretched) in, and the old one stays put and is covered (or is
// squeezed into the space that is left); for corner directions, In and Out the pictures scale from
// a corner or the centre. Directions and the elastic switches as described for the Slide family in
// TransitionEffect.h.

#include <vector>

#include "platform/effects/TransitionEffect.h"

namespace vl {

class SlideEffect : public TransitionEffect {
 public:
  SlideEffect(EffectDirection direction, bool elasticSource, bool elasticDestination);
  std::string Description() const override { return "Slide"; }

 protected:
  Rect OnDrawProgress(double progress) override;

 private:
  Rect DrawAlongEdge(double progress);
  Rect DrawFromCorner(double progress);
  // Draws srcRect of picture into dstRect of the canvas (both in picture coordinates), stretching
  // or squeezing it to fit.
  void DrawScaled(const Rect& dstRect, const Bitmap32& picture, const Rect& srcRect);

  EffectDirection direction_;
  bool elasticSource_;
  bool elasticDestination_;
  std::vector<int> columns_;  // scratch: source column of each destination column
};

}  // namespace vl
