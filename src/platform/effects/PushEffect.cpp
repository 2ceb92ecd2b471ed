/*
 * Draws a push transition by copying, each frame, a slice of the new picture and the rest of the
 * old one into the canvas, offset along the moving axis. The split point grows with progress, and
 * the whole area is redrawn and returned each time.
 */
#include "platform/effects/PushEffect.h"

#include <cmath>

#include "platform/Bitmap32.h"

namespace vl {

// Left, Down and Up are kept as given; every other direction is stored as Right.
PushEffect::PushEffect(EffectDirection direction)
    : direction_(direction == EffectDirection::Left || direction == EffectDirection::Down ||
                         direction == EffectDirection::Up
                     ? direction
                     : EffectDirection::Right) {}

Rect PushEffect::OnDrawProgress(double progress) {
  const Rect& a = Area();
  Bitmap32& canvas = CanvasRef();
  const bool horizontal = direction_ == EffectDirection::Right || direction_ == EffectDirection::Left;
  const int length = horizontal ? a.Width() : a.Height();
  // For example, with length 1000 and progress 0.25, s is 250; moving Right, new columns 750..999
  // land at 0..249 and old columns 0..749 at 250..999.
  const int s = static_cast<int>(std::lround(progress * length));  // how far the new picture is in
  // Along the moving axis: new part [newSrc, newSrc + s) drawn at newDst, old part [oldSrc,
  // oldSrc + length - s) drawn at oldDst (area coordinates).
  int newSrc = 0, newDst = 0, oldSrc = 0, oldDst = 0;
  if (direction_ == EffectDirection::Right || direction_ == EffectDirection::Down) {
    newSrc = length - s, newDst = 0, oldSrc = 0, oldDst = s;
  } else {
    newSrc = 0, newDst = length - s, oldSrc = s, oldDst = 0;
  }
  auto span = [&](int from, int size) {
    return horizontal ? Rect{a.Left + from, a.Top, a.Left + from + size, a.Bottom}
                      : Rect{a.Left, a.Top + from, a.Right, a.Top + from + size};
  };
  const Rect newPart = span(newSrc, s), oldPart = span(oldSrc, length - s);
  // Each offset is the destination start minus the source start, applied only on the moving axis.
  const int dx = horizontal ? newDst - newSrc : 0, dy = horizontal ? 0 : newDst - newSrc;
  const int ox = horizontal ? oldDst - oldSrc : 0, oy = horizontal ? 0 : oldDst - oldSrc;
  // At progress 0 the new part is empty, and at progress 1 the old part is, so only one picture is
  // copied.
  if (!newPart.IsEmpty()) CopyRect(canvas, newPart.Left + dx, newPart.Top + dy, NewPicture(), newPart);
  if (!oldPart.IsEmpty()) CopyRect(canvas, oldPart.Left + ox, oldPart.Top + oy, OldPicture(), oldPart);
  return a;
}

}  // namespace vl
