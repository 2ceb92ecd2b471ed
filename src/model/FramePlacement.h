#pragma once
// Where a slide's frame lies within what shows it. A complex slide keeps its own frame size when the
// show's frame size changes later, so a slide's frame can be smaller or larger than the show's. The
// replayer places each frame on the screen, and the pictures that stand for a slide (the strip's
// thumbnail, an HTML page's picture) place it within the show's frame, all by the same rule: centred
// along each side on which it fits, at 0 along a side on which it does not (the rest scrolls).

#include "platform/Bitmap32.h"
#include "pool/Geometry.h"

class TImageNodeData;

namespace vl {

// The frame's rectangle within area. room is the part of area that shows a frame without scrolling
// (less the scroll bars the frame needs); the frame is centred in the whole area where it fits room.
Rect PlaceFrame(Point area, Point frame, Point room);
inline Rect PlaceFrame(Point area, Point frame) {
  return PlaceFrame(area, frame, area);
}

// A slide's picture as it shows in the show's frame: a picture of the show frame's size (widened or
// heightened where the slide is larger) filled with ground, the slide at its PlaceFrame position. A
// slide of the show frame's size comes back unchanged.
Bitmap32 PictureInShowFrame(const Bitmap32& slide, Point showFrame, Color32 ground);

// The show frame a node's picture stands in: its project's frame size (none without a project or for
// a size that is no size); ground is the project's frame colour.
bool ShowFrameOf(const TImageNodeData& node, Point& showFrame, Color32& ground);

}  // namespace vl
