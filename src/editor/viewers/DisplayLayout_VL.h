#pragma once
// Where the picture display puts a picture: the zoom after the fit modes, the paint box size (the
// zoomed picture on an axis that needs a scroll bar, else the visible area), the scroll position,
// and the one part of the picture that is visible with the place it is painted. A pure function of
// the picture size, the zoom, the centre and the scroll area, so the display's geometry is tested
// without a screen.
//
// On an axis that fits, the picture is centred in the area; on an axis that scrolls, the requested
// centre is kept inside the picture so that the view never runs past an edge.

#include "pool/Geometry.h"

namespace vl::viewers {

// The longest side, in screen pixels, that a zoomed picture may take. It keeps the paint box within
// what a widget and a scroll bar can hold, however often the user zooms in.
inline constexpr int kMaxZoomedSide = 1 << 20;

struct DisplayLayoutInput {
  int PictureWidth = 0;
  int PictureHeight = 0;
  double Zoom = 1.0;
  // The picture point asked to show at the centre of the visible area.
  double CentreX = 0;
  double CentreY = 0;
  // The scroll area with its bars, and the bars' thickness.
  int BoxWidth = 0;
  int BoxHeight = 0;
  int VBarWidth = 0;
  int HBarHeight = 0;
  bool ShrinkToFit = false;
  bool EnlargeToFit = false;
  bool Proportional = true;
};

struct DisplayLayout {
  double Zoom = 1.0;
  double CentreX = 0;
  double CentreY = 0;
  // Whether the zoomed picture fits the area on each axis (no scroll bar there).
  bool FitsHorizontally = true;
  bool FitsVertically = true;
  // The area that shows the paint box (the box less the bars that are on).
  int ViewWidth = 0;
  int ViewHeight = 0;
  int PaintWidth = 0;
  int PaintHeight = 0;
  int ScrollX = 0;
  int ScrollY = 0;
  // The visible part of the picture, and where it is painted in the paint box.
  Rect Source;
  Rect Dest;
  // The paint box position of the picture's top-left corner.
  double OriginX = 0;
  double OriginY = 0;
};

// The zoom kept between the smallest that leaves each side at least one pixel and the largest that
// keeps the longer side within kMaxZoomedSide; a zoom that is not a positive number counts as 1.
double ClampZoom(double zoom, int pictureWidth, int pictureHeight);

// An empty picture gives an empty layout with the zoom unchanged.
DisplayLayout ComputeDisplayLayout(const DisplayLayoutInput& input);

// A paint box point in picture coordinates under the layout.
double PaintToPictureX(const DisplayLayout& layout, double x);
double PaintToPictureY(const DisplayLayout& layout, double y);

}  // namespace vl::viewers
