/*
 * Lays a picture out in a box with optional scrollbars: it clamps the zoom, decides per axis
 * whether the zoomed picture fits or scrolls, and yields the scroll position, view centre, origin
 * and the source and destination rectangles to paint. ComputeDisplayLayout zooms and judges fit,
 * including the room the bars take. When shrinking or enlarging to fit, it does so once and judges
 * again, then lays each axis out with LayAxis. PaintToPictureX and PaintToPictureY map a paint
 * point back through the layout's origin and zoom.
 */
#include "editor/viewers/DisplayLayout_VL.h"

#include <algorithm>
#include <cmath>

#include "platform/kestroGfxUtils.h"

namespace vl::viewers {
namespace {

int ZoomedSide(int side, double zoom) {
  // Truncated, then held within 1..kMaxZoomedSide: a 3-pixel side at zoom 0.2 still gets one
  // pixel.
  const double v = std::trunc(side * zoom);
  return static_cast<int>(std::clamp(v, 1.0, static_cast<double>(kMaxZoomedSide)));
}

// Whether the zoomed side fits its box, less the bar that the other side's scrolling would take
// from it.
bool Fits(bool shrinkToFit, int box, int otherBox, int bar, int zoomed, int otherZoomed) {
  if (shrinkToFit) return true;
  // When the other side fits, no bar is taken from this box. With box 500, bar 17, zoomed 490 and
  // the other side overflowing, 483 < 490, so it does not fit.
  if (otherBox >= otherZoomed) return box >= zoomed;
  return box - bar >= zoomed;
}

void FitToArea(const DisplayLayoutInput& in, int areaW, int areaH, int& w, int& h) {
  if (in.Proportional) {
    // Proportional fitting shrinks when either side is too big but enlarges only when both are
    // smaller.
    if (in.ShrinkToFit && (w > areaW || h > areaH)) {
      FitProportional(w, h, areaW, areaH, w, h);
    } else if (in.EnlargeToFit && w < areaW && h < areaH) {
      ScaleToFit(w, h, areaW, areaH, w, h);
    }
    return;
  }
  // Without proportion each side is set to its area independently.
  if ((in.ShrinkToFit && w > areaW) || (in.EnlargeToFit && w < areaW)) w = areaW;
  if ((in.ShrinkToFit && h > areaH) || (in.EnlargeToFit && h < areaH)) h = areaH;
}

struct Axis {
  int Paint = 0;
  int Scroll = 0;
  double Centre = 0;
  double Origin = 0;
  int SrcLo = 0;
  int SrcHi = 0;
  int DestLo = 0;
  int DestHi = 0;
};

Axis LayAxis(bool fits, int area, int zoomed, int side, double zoom, double centre) {
  Axis a;
  int viewLo = 0;
  if (fits) {
    a.Paint = area;
    a.Centre = side / 2.0;
    // Centred with integer halves: area 101 and zoomed 40 give origin 50 - 20 = 30.
    a.Origin = area / 2 - zoomed / 2;
  } else {
    a.Paint = zoomed;
    // The centre that keeps the whole view on the picture, and a scroll position within the bar's range.
    const double half = area / 2.0 / zoom;
    // half is half the view in picture pixels; a view wider than the picture centres on it, else
    // the centre stays within [half, side - half] so the view never runs past the picture.
    a.Centre = half * 2 >= side ? side / 2.0 : std::clamp(centre, half, side - half);
    if (!std::isfinite(a.Centre)) a.Centre = side / 2.0;
    a.Scroll = static_cast<int>(std::clamp(std::trunc(a.Centre * zoom - area / 2.0), 0.0,
                                           static_cast<double>(std::max(0, zoomed - area))));
    viewLo = a.Scroll;
  }
  const int viewHi = viewLo + area;
  // floor and ceil take in partly shown pixels at both ends, within 0..side.
  a.SrcLo =
      static_cast<int>(std::clamp(std::floor((viewLo - a.Origin) / zoom), 0.0, static_cast<double>(side)));
  a.SrcHi = static_cast<int>(std::clamp(std::ceil((viewHi - a.Origin) / zoom), static_cast<double>(a.SrcLo),
                                        static_cast<double>(side)));
  const int origin = static_cast<int>(a.Origin);
  a.DestLo = origin + static_cast<int>(std::trunc(a.SrcLo * zoom));
  // The last source pixel ends at the zoomed side, so truncation leaves no gap at the far edge.
  a.DestHi = origin + (a.SrcHi == side ? zoomed : static_cast<int>(std::trunc(a.SrcHi * zoom)));
  return a;
}

}  // namespace

double ClampZoom(double zoom, int pictureWidth, int pictureHeight) {
  // A zero, negative, NaN or infinite zoom becomes 1.
  if (!(zoom > 0) || !std::isfinite(zoom)) zoom = 1.0;
  if (pictureWidth <= 0 || pictureHeight <= 0) return zoom;
  // lowest keeps the short side at least one pixel; highest keeps the long side within
  // kMaxZoomedSide.
  const double lowest = 1.0 / std::min(pictureWidth, pictureHeight);
  const double highest = static_cast<double>(kMaxZoomedSide) / std::max(pictureWidth, pictureHeight);
  // A picture too long for both limits keeps within the size limit; its short side is then held at one
  // pixel by the layout.
  return std::min(std::max(zoom, lowest), highest);
}

DisplayLayout ComputeDisplayLayout(const DisplayLayoutInput& in) {
  DisplayLayout out;
  out.Zoom = in.Zoom;
  const int pw = in.PictureWidth;
  const int ph = in.PictureHeight;
  // An empty picture leaves everything but the given zoom at its defaults.
  if (pw <= 0 || ph <= 0) return out;

  double zoom = ClampZoom(in.Zoom, pw, ph);
  const int boxW = std::max(0, in.BoxWidth);
  const int boxH = std::max(0, in.BoxHeight);
  int w = 0, h = 0, areaW = 0, areaH = 0;
  bool fitsH = true, fitsV = true;
  // At most two passes: the first judges fit and may change the zoom once, and the second
  // recomputes sizes and bars at that zoom without fitting again.
  for (int pass = 0; pass < 2; ++pass) {
    w = ZoomedSide(pw, zoom);
    h = ZoomedSide(ph, zoom);
    fitsH = Fits(in.ShrinkToFit, boxW, boxH, in.VBarWidth, w, h);
    fitsV = Fits(in.ShrinkToFit, boxH, boxW, in.HBarHeight, h, w);
    areaW = std::max(0, boxW - (fitsV ? 0 : in.VBarWidth));
    areaH = std::max(0, boxH - (fitsH ? 0 : in.HBarHeight));
    if (pass > 0 || (!in.ShrinkToFit && !in.EnlargeToFit)) break;
    int fw = w, fh = h;
    FitToArea(in, areaW, areaH, fw, fh);
    if (fw == w && fh == h) break;
    // One zoom for both sides: the larger of the two ratios, then laid out again without fitting.
    zoom = ClampZoom(zoom * std::max(static_cast<double>(fw) / w, static_cast<double>(fh) / h), pw, ph);
  }

  const Axis x = LayAxis(fitsH, areaW, w, pw, zoom, in.CentreX);
  const Axis y = LayAxis(fitsV, areaH, h, ph, zoom, in.CentreY);
  out.Zoom = zoom;
  out.FitsHorizontally = fitsH;
  out.FitsVertically = fitsV;
  out.ViewWidth = areaW;
  out.ViewHeight = areaH;
  out.PaintWidth = x.Paint;
  out.PaintHeight = y.Paint;
  out.CentreX = x.Centre;
  out.CentreY = y.Centre;
  out.ScrollX = x.Scroll;
  out.ScrollY = y.Scroll;
  out.OriginX = static_cast<int>(x.Origin);
  out.OriginY = static_cast<int>(y.Origin);
  out.Source = {x.SrcLo, y.SrcLo, x.SrcHi, y.SrcHi};
  out.Dest = {x.DestLo, y.DestLo, x.DestHi, y.DestHi};
  return out;
}

double PaintToPictureX(const DisplayLayout& layout, double x) {
  return (x - layout.OriginX) / layout.Zoom;
}

double PaintToPictureY(const DisplayLayout& layout, double y) {
  return (y - layout.OriginY) / layout.Zoom;
}

}  // namespace vl::viewers
