/*
 * Keeps the picture being cropped, one undo copy, and two rectangles in picture coordinates, the
 * selection and the lens, of which at most one is selected; the selected one is the band that
 * drags, nudges and size changes act on. Crop cuts the band, clipped to the picture, into a new
 * picture and keeps the old one for undo. Dragged and AutoShrinkEnd are pure computations that the
 * canvas and the form call.
 */
#include "editor/tools/CropModel_VL.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Example: size 10 at (50, 50) spans 45 to 55 on both axes.
CropRectF CentredSquare(double cx, double cy, double size) {
  return {cx - size / 2, cy - size / 2, cx + size / 2, cy + size / 2};
}

// A corner handle moves two edges, so each corner passes two of these tests.
bool MovesLeft(CropHandle h) {
  return h == CropHandle::Left || h == CropHandle::TopLeft || h == CropHandle::BottomLeft;
}
bool MovesRight(CropHandle h) {
  return h == CropHandle::Right || h == CropHandle::TopRight || h == CropHandle::BottomRight;
}
bool MovesTop(CropHandle h) {
  return h == CropHandle::Top || h == CropHandle::TopLeft || h == CropHandle::TopRight;
}
bool MovesBottom(CropHandle h) {
  return h == CropHandle::Bottom || h == CropHandle::BottomLeft || h == CropHandle::BottomRight;
}

}  // namespace

// Drops the undo copy, covers the whole picture with the selection, centres the lens and selects
// the selection.
void CropModel::SetPicture(vl::Bitmap32 picture) {
  picture_ = std::move(picture);
  undo_.reset();
  CoverPicture();
  lens_ = CentredSquare(picture_.Width() / 2.0, picture_.Height() / 2.0, kMagnifierSize);
  selected_ = CropLayer::Selection;
}

// Selection and picture area both become 0,0 to width,height.
void CropModel::CoverPicture() {
  selection_ = {0, 0, static_cast<double>(picture_.Width()), static_cast<double>(picture_.Height())};
  pictureArea_ = selection_;
}

// Null when nothing is selected, which turns every edit that goes through it into a no-op.
CropRectF* CropModel::SelectedRect() {
  switch (selected_) {
    case CropLayer::Selection:
      return &selection_;
    case CropLayer::Lens:
      return &lens_;
    case CropLayer::None:
      break;
  }
  return nullptr;
}

// With nothing selected this gives the selection.
CropRectF CropModel::BandRect() const {
  return selected_ == CropLayer::Lens ? lens_ : selection_;
}

void CropModel::SetBandRect(const CropRectF& rect) {
  if (CropRectF* target = SelectedRect()) *target = rect;
}

// Edges are truncated toward zero, clamped to the picture area, then intersected with the bitmap.
// Example: band -3.7, 10.2, 120.9, 80.5 on a picture 100 by 60 truncates to -3, 10, 120, 80 and
// clamps to 0, 10, 100, 60.
std::optional<vl::Rect> CropModel::CropArea() const {
  const CropRectF band = BandRect();
  const auto whole = [](double v) { return static_cast<int>(std::trunc(v)); };
  // Both right and bottom limits are the picture area's own edges, whatever its origin.
  const vl::Rect area{std::max(whole(pictureArea_.Left), whole(band.Left)),
                      std::max(whole(pictureArea_.Top), whole(band.Top)),
                      std::min(whole(band.Right), whole(pictureArea_.Right)),
                      std::min(whole(band.Bottom), whole(pictureArea_.Bottom))};
  const vl::Rect onPicture = area.Intersected(picture_.BoundsRect());
  if (onPicture.IsEmpty()) return std::nullopt;
  return onPicture;
}

// The old picture becomes the undo copy, replacing any earlier one, and the selection then covers
// the new picture.
bool CropModel::Crop() {
  const std::optional<vl::Rect> area = CropArea();
  if (!area) return false;
  vl::Bitmap32 result(area->Width(), area->Height());
  vl::CopyRect(result, 0, 0, picture_, *area);
  undo_ = std::move(picture_);
  picture_ = std::move(result);
  CoverPicture();
  return true;
}

// Only the picture area is reset; the selection and lens keep their rectangles.
bool CropModel::Undo() {
  if (!undo_) return false;
  picture_ = std::move(*undo_);
  undo_.reset();
  pictureArea_ = {0, 0, static_cast<double>(picture_.Width()), static_cast<double>(picture_.Height())};
  return true;
}

// Moves by one picture pixel, or resizes keeping the top-left corner: a Size nudge Left on a band
// 10 wide makes it 9, never below kMinBandSize.
bool CropModel::Nudge(NudgeKind kind, NudgeDirection direction) {
  CropRectF* target = SelectedRect();
  if (target == nullptr) return false;
  double x = target->Left, y = target->Top, w = target->Width(), h = target->Height();
  const double step = direction == NudgeDirection::Left || direction == NudgeDirection::Up ? -1 : 1;
  const bool horizontal = direction == NudgeDirection::Left || direction == NudgeDirection::Right;
  if (kind == NudgeKind::Move) {
    (horizontal ? x : y) += step;
  } else {
    double& size = horizontal ? w : h;
    size = std::max(kMinBandSize, size + step);
  }
  *target = {x, y, x + w, y + h};
  return true;
}

// Keeps the top-left corner; a width or height under 1 changes nothing.
bool CropModel::SetBandSize(int width, int height) {
  CropRectF* target = SelectedRect();
  if (target == nullptr || width < 1 || height < 1) return false;
  target->Right = target->Left + width;
  target->Bottom = target->Top + height;
  return true;
}

// Always around the selection's corners, not the lens, in the order top-left, top-right,
// bottom-left, bottom-right.
std::array<CropRectF, 4> CropModel::CornerMagnifiers() const {
  const CropRectF& s = selection_;
  return {CentredSquare(s.Left, s.Top, kMagnifierSize), CentredSquare(s.Right, s.Top, kMagnifierSize),
          CentredSquare(s.Left, s.Bottom, kMagnifierSize), CentredSquare(s.Right, s.Bottom, kMagnifierSize)};
}

// Dragged edges stop kMinBandSize short of the opposite edge; about the centre, the moved edge's
// distance from the start centre is mirrored. Example, with small minimums: x from 0 to 100 and
// the Right handle dragged 20 gives Right 120, half width 120 - 50 = 70, so x runs -20 to 120.
CropRectF CropModel::Dragged(const CropRectF& start, CropHandle handle, double dx, double dy,
                             bool aboutCentre) {
  if (handle == CropHandle::None) return start;
  if (handle == CropHandle::Inside)
    return {start.Left + dx, start.Top + dy, start.Right + dx, start.Bottom + dy};
  CropRectF r = start;
  if (MovesLeft(handle)) r.Left = std::min(start.Left + dx, start.Right - kMinBandSize);
  if (MovesRight(handle)) r.Right = std::max(start.Right + dx, start.Left + kMinBandSize);
  if (MovesTop(handle)) r.Top = std::min(start.Top + dy, start.Bottom - kMinBandSize);
  if (MovesBottom(handle)) r.Bottom = std::max(start.Bottom + dy, start.Top + kMinBandSize);
  if (!aboutCentre) return r;

  const double cx = (start.Left + start.Right) / 2, cy = (start.Top + start.Bottom) / 2;
  double hw = start.Width() / 2, hh = start.Height() / 2;
  if (MovesLeft(handle)) hw = cx - r.Left;
  if (MovesRight(handle)) hw = r.Right - cx;
  if (MovesTop(handle)) hh = cy - r.Top;
  if (MovesBottom(handle)) hh = r.Bottom - cy;
  hw = std::max(hw, kMinHalfSize);
  hh = std::max(hh, kMinHalfSize);
  return {cx - hw, cy - hh, cx + hw, cy + hh};
}

// Lowers the position until the scaled width fits the view less 20, or the minimum is reached; it
// never raises it. Example: width 1000, view 520, from 0 ends at -31, where 1000 * 10^-0.31 is
// about 490.
int CropModel::AutoShrinkEnd(int pictureWidth, int viewWidth, int position, int minimum) {
  int end = position;
  while (end > minimum && pictureWidth * std::pow(10.0, end / 100.0) > viewWidth - 20) --end;
  return end;
}
