/*
 * Copies the whole area only when the shown picture flips; other frames report nothing changed.
 */
#include "platform/effects/InstantEffect.h"

namespace vl {

Rect InstantEffect::OnDrawProgress(double progress) {
  const bool showNew = progress >= 1.0;
  if (showNew == showsNew_) return {};
  showsNew_ = showNew;
  return showNew ? CopyFromNew(Area()) : CopyFromOld(Area());
}

}  // namespace vl
