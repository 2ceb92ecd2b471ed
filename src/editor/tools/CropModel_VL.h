#pragma once
// What the crop dialog works on, without any widget: the current result picture, one undo level, the
// translucent selection, the floating lens and which of the two the rubber band is attached to.
// Rectangles are in picture pixels (fractions allowed while dragging); Right and Bottom are exclusive.

#include <array>
#include <optional>

#include "platform/Bitmap32.h"
#include "pool/Geometry.h"

struct CropRectF {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;

  double Width() const { return Right - Left; }
  double Height() const { return Bottom - Top; }
  friend bool operator==(const CropRectF&, const CropRectF&) = default;
};

// The layer the rubber band is attached to.
enum class CropLayer { None, Selection, Lens };
enum class NudgeKind { Move, Size };
enum class NudgeDirection { Left, Right, Up, Down };
// The part of the rubber band a drag holds.
enum class CropHandle { None, Inside, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

class CropModel {
 public:
  // Width and height of the lens and of each corner magnifier, in picture pixels.
  static constexpr double kMagnifierSize = 64;
  // The smallest width and height the rubber band lets a drag make.
  static constexpr double kMinBandSize = 1;
  // The smallest half size of a rectangle resized about its centre.
  static constexpr double kMinHalfSize = 2;

  // A new picture: the undo level is dropped, the selection and the picture area cover the whole
  // picture, the lens sits at its centre and the selection is selected.
  void SetPicture(vl::Bitmap32 picture);
  const vl::Bitmap32& Picture() const { return picture_; }

  const CropRectF& Selection() const { return selection_; }
  const CropRectF& Lens() const { return lens_; }
  // The rectangle that covers exactly the picture after the last load, crop or undo.
  const CropRectF& PictureArea() const { return pictureArea_; }

  CropLayer Selected() const { return selected_; }
  void Select(CropLayer layer) { selected_ = layer; }
  // The rectangle of the selected layer; the selection's when none is selected.
  CropRectF BandRect() const;
  // Gives the selected layer a new rectangle; nothing happens when none is selected.
  void SetBandRect(const CropRectF& rect);

  // The part of the band rectangle (cut to whole pixels) that lies on the picture, or nothing when
  // they do not meet: an empty crop is refused.
  std::optional<vl::Rect> CropArea() const;
  // Cuts CropArea out of the picture; the previous picture becomes the undo level and the selection
  // and picture area cover the new picture. False, with nothing changed, when the area is empty.
  bool Crop();
  bool CanUndo() const { return undo_.has_value(); }
  // Brings back the picture before the last crop. The selection keeps its rectangle; the picture area
  // covers the restored picture, so that a later crop can reach all of it.
  bool Undo();
  // Whether the band covers the picture exactly, so the result can be saved without asking.
  bool BandCoversPicture() const { return BandRect() == pictureArea_; }

  // Moves the selected layer by one pixel, or makes it one pixel narrower, wider, lower or taller
  // (never below one pixel). False when no layer is selected.
  bool Nudge(NudgeKind kind, NudgeDirection direction);
  // The selected layer keeps its left and top and takes the size. False when none is selected or a
  // size is below 1.
  bool SetBandSize(int width, int height);

  // The centres of the corner magnifiers: the selection's top-left, top-right, bottom-left and
  // bottom-right corners.
  std::array<CropRectF, 4> CornerMagnifiers() const;

  // The rectangle a drag of `handle` by (dx, dy) makes out of `start`. A moved band keeps its size; a
  // sized one keeps at least kMinBandSize. With `aboutCentre` a sizing drag keeps start's centre and
  // gives each half size at least kMinHalfSize.
  static CropRectF Dragged(const CropRectF& start, CropHandle handle, double dx, double dy, bool aboutCentre);

  // Where the automatic shrink ends: the highest scale position (scale = 10^(position / 100)) at which
  // the picture's width fits into the view less 20 pixels, never above `position` nor below
  // `minimum`.
  static int AutoShrinkEnd(int pictureWidth, int viewWidth, int position, int minimum);

 private:
  CropRectF* SelectedRect();
  void CoverPicture();

  vl::Bitmap32 picture_;
  std::optional<vl::Bitmap32> undo_;
  CropRectF selection_;
  CropRectF lens_;
  CropRectF pictureArea_;
  CropLayer selected_ = CropLayer::Selection;
};
