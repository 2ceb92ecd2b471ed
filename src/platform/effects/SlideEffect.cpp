#include "platform/effects/SlideEffect.h"

#include <cmath>
#include <cstring>

#include "platform/Bitmap32.h"
#include "platform/effects/PixelLoops.h"

namespace vl {

namespace {

int Part(double progress, int length) {
  return static_cast<int>(std::lround(progress * length));
}

}  // namespace

SlideEffect::SlideEffect(EffectDirection direction, bool elasticSource, bool elasticDestination)
    : direction_(direction == EffectDirection::None || direction > EffectDirection::Out
                     ? EffectDirection::Right
                     : direction),
      elasticSource_(elasticSource),
      elasticDestination_(elasticDestination) {}

Rect SlideEffect::OnDrawProgress(double progress) {
  switch (direction_) {
    case EffectDirection::Right:
    case EffectDirection::Left:
    case EffectDirection::Down:
    case EffectDirection::Up:
      return DrawAlongEdge(progress);
    default:
      return DrawFromCorner(progress);
  }
}

Rect SlideEffect::DrawAlongEdge(double progress) {
  const Rect& a = Area();
  const bool horizontal = direction_ == EffectDirection::Right || direction_ == EffectDirection::Left;
  // The new picture enters at the start side: the left for Right, the right for Left, the top for
  // Down, the bottom for Up.
  const bool entersAtStart = direction_ == EffectDirection::Right || direction_ == EffectDirection::Down;
  const int length = horizontal ? a.Width() : a.Height();
  const int taken = Part(progress, length);
  // Spans along the moving axis, in area coordinates: where each picture is drawn, and which part
  // of it shows when it is neither stretched nor squeezed.
  const int newFrom = entersAtStart ? 0 : length - taken;
  const int oldFrom = entersAtStart ? taken : 0;
  const int newShown = entersAtStart ? length - taken : 0;  // the new picture's leading part
  auto span = [&](int from, int size) {
    return horizontal ? Rect{a.Left + from, a.Top, a.Left + from + size, a.Bottom}
                      : Rect{a.Left, a.Top + from, a.Right, a.Top + from + size};
  };
  const Rect newDst = span(newFrom, taken);
  const Rect oldDst = span(oldFrom, length - taken);
  if (!newDst.IsEmpty()) {
    if (elasticDestination_)
      DrawScaled(newDst, NewPicture(), a);
    else
      DrawScaled(newDst, NewPicture(), span(newShown, taken));
  }
  if (!oldDst.IsEmpty()) {
    if (elasticSource_)
      DrawScaled(oldDst, OldPicture(), a);
    else
      CopyFromOld(oldDst);
  }
  return a;
}

Rect SlideEffect::DrawFromCorner(double progress) {
  const Rect& a = Area();
  const int w = a.Width();
  const int h = a.Height();
  const bool centred = direction_ == EffectDirection::In || direction_ == EffectDirection::Out;
  const bool right = direction_ == EffectDirection::DownRight || direction_ == EffectDirection::UpRight;
  const bool down = direction_ == EffectDirection::DownRight || direction_ == EffectDirection::DownLeft;
  // A rectangle of size (rw, rh) in the area: centred, or at the corner the direction points to
  // (towards) or comes from.
  auto place = [&](int rw, int rh, bool towards) {
    int left = (w - rw) / 2, top = (h - rh) / 2;
    if (!centred) {
      left = (right == towards) ? w - rw : 0;
      top = (down == towards) ? h - rh : 0;
    }
    return Rect::FromSize(a.Left + left, a.Top + top, rw, rh);
  };
  if (elasticSource_ || direction_ == EffectDirection::In) {
    // The old picture shrinks towards the corner (or the centre) and uncovers the new one.
    const Rect oldDst = place(w - Part(progress, w), h - Part(progress, h), true);
    CopyFromNew(a);
    if (!oldDst.IsEmpty()) {
      if (elasticSource_)
        DrawScaled(oldDst, OldPicture(), a);
      else
        CopyFromOld(oldDst);
    }
  } else {
    // The new picture grows from the opposite corner (or the centre) over the old one.
    const int nw = Part(progress, w), nh = Part(progress, h);
    const Rect newDst = place(nw, nh, false);
    CopyFromOld(a);
    if (!newDst.IsEmpty()) {
      if (elasticDestination_) {
        DrawScaled(newDst, NewPicture(), a);
      } else if (centred) {
        CopyFromNew(newDst);
      } else {
        // Sliding in: the part of the new picture on the side it moves towards shows first.
        const int left = right ? w - nw : 0, top = down ? h - nh : 0;
        DrawScaled(newDst, NewPicture(), Rect::FromSize(a.Left + left, a.Top + top, nw, nh));
      }
    }
  }
  return a;
}

void SlideEffect::DrawScaled(const Rect& dstRect, const Bitmap32& picture, const Rect& srcRect) {
  const Rect dst = dstRect.Intersected(Area());
  if (dst.IsEmpty() || srcRect.IsEmpty()) return;
  const int dw = dstRect.Width(), dh = dstRect.Height();
  const int sw = srcRect.Width(), sh = srcRect.Height();
  Bitmap32& canvas = CanvasRef();
  // Nearest source pixel for each destination pixel's centre.
  columns_.resize(static_cast<std::size_t>(dst.Width()));
  for (int x = dst.Left; x < dst.Right; ++x) {
    const std::int64_t i = x - dstRect.Left;
    columns_[static_cast<std::size_t>(x - dst.Left)] =
        srcRect.Left + static_cast<int>(((2 * i + 1) * sw) / (2 * std::int64_t{dw}));
  }
  const bool sameWidth = dw == sw;
  for (int y = dst.Top; y < dst.Bottom; ++y) {
    const std::int64_t j = y - dstRect.Top;
    const int sy = srcRect.Top + static_cast<int>(((2 * j + 1) * sh) / (2 * std::int64_t{dh}));
    const Color32* src = picture.ScanLine(sy);
    Color32* out = canvas.ScanLine(y) + dst.Left;
    if (sameWidth) {
      std::memcpy(out, src + columns_[0], sizeof(Color32) * static_cast<std::size_t>(dst.Width()));
    } else {
      GatherRow(out, src, columns_.data(), dst.Width());
    }
  }
}

}  // namespace vl
