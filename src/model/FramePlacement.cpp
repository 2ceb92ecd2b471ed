/*
 * Places a slide frame within a display area, pads a slide picture out to the show frame's size in
 * a ground colour, and reads a node's show frame and colour from its project.
 */
#include "model/FramePlacement.h"

#include <algorithm>

#include "model/ImageNodes_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/PropValue.h"
#include "model/PropValueList.h"
#include "model/VLObject_VL.h"

namespace vl {

Rect PlaceFrame(Point area, Point frame, Point room) {
  // Worked example: area 800, frame 640 and room 800 give left 80. A frame of 1024 exceeds room
  // and sits at 0.
  const int left = room.X >= frame.X ? (area.X - frame.X) / 2 : 0;
  const int top = room.Y >= frame.Y ? (area.Y - frame.Y) / 2 : 0;
  return Rect::FromSize(left, top, frame.X, frame.Y);
}

Bitmap32 PictureInShowFrame(const Bitmap32& slide, Point showFrame, Color32 ground) {
  const Point size{slide.Width(), slide.Height()};
  // A slide already of the show frame's size, or a non-positive show frame, comes back as a copy
  // unchanged.
  if (size == showFrame || showFrame.X <= 0 || showFrame.Y <= 0) return slide;
  // Each side grows to the larger of the two. A 1024x600 slide in an 800x600 frame gives a
  // 1024x600 area with the slide at 0,0.
  const Point area{std::max(showFrame.X, size.X), std::max(showFrame.Y, size.Y)};
  Bitmap32 picture(area.X, area.Y, ground);
  const Rect place = PlaceFrame(area, size);
  CopyRect(picture, place.Left, place.Top, slide, slide.BoundsRect());
  return picture;
}

bool ShowFrameOf(const TImageNodeData& node, Point& showFrame, Color32& ground) {
  TPrjData* project = node.GetOwner();
  if (project == nullptr) return false;
  showFrame = {project->GetFrameWidth(), project->GetFrameHeight()};
  // Sizes above kMaxObjectSize are refused, so no oversized bitmap is built from a bad project
  // value.
  if (showFrame.X <= 0 || showFrame.Y <= 0 || showFrame.X > kMaxObjectSize || showFrame.Y > kMaxObjectSize)
    return false;
  TPropValue* color = project->Settings ? project->Settings->ValueByName("FrameColor", true) : nullptr;
  // Without settings or a FrameColor value, colour 0 is converted.
  ground = Color32FromTColor(color != nullptr ? color->GetColor() : 0);
  return true;
}

}  // namespace vl
