#pragma once
// The size arithmetic of a frame's preparation: fitting a picture slide's frame to the screen and
// fitting an object's picture to the object. Ratios are kept as exact fractions of whole numbers, so
// a side that a ratio was taken from comes back exactly instead of one pixel short.

#include <cstdint>
#include <vector>

#include "platform/Bitmap32.h"

namespace vl {

// A ratio num / den of two positive whole numbers.
struct Ratio {
  int64_t Num = 1;
  int64_t Den = 1;
  // Trunc(value x ratio), toward zero as the platform truncates.
  int Apply(int value) const { return static_cast<int>(static_cast<int64_t>(value) * Num / Den); }
  bool Below1() const { return Num < Den; }
  bool Above1() const { return Num > Den; }
  double Value() const { return static_cast<double>(Num) / static_cast<double>(Den); }
};

// The smaller of the two ratios.
Ratio MinRatio(Ratio a, Ratio b);

// Shrinking a frame of frameW x frameH to a screen of screenW x screenH: each side's ratio is
// screen / frame when the frame is larger on that side, else 1; the smaller of the two. The frame
// shrinks exactly when it is below 1. Sides of 0 or less count as fitting.
Ratio FrameShrinkRatio(int frameW, int frameH, int screenW, int screenH);
// Enlarging: each side's ratio is screen / frame when the frame is smaller on that side, else 1; the
// smaller of the two. The frame grows exactly when it is above 1.
Ratio FrameEnlargeRatio(int frameW, int frameH, int screenW, int screenH);

// One resampling of a picture.
struct ResampleStep {
  int Width = 0;
  int Height = 0;
  ResampleFilter Filter = ResampleFilter::Linear;
  bool operator==(const ResampleStep&) const = default;
};

// Fitting a w x h picture into an object of W x H by shrinking: nothing when it fits. Otherwise
// k := max(w div W, h div H) - 1; when k >= 2 a nearest-neighbour reduction to (w div k) x (h div k)
// first; then a linear resampling of the w' x h' so far by 1 / max(h' / H, w' / W), truncated. No
// side becomes smaller than 1. An object without area takes nothing.
std::vector<ResampleStep> ShrinkSteps(int w, int h, int W, int H);
// The factor k of that pre-reduction (2 or more), or 0 when there is none.
int ShrinkPreReduction(int w, int h, int W, int H);
// The largest of the decoder's own reductions (1/2, 1/4, 1/8) that still leaves at least the
// pre-reduction's size: its divisor, or 1 when k is below 2.
int DecodeDivisorFor(int k);
// Fitting by enlarging: nothing when w >= W and h >= H; x := min(H / h, W / w); nothing when x <= 1;
// else one linear resampling to Trunc(w x) x Trunc(h x).
std::vector<ResampleStep> EnlargeSteps(int w, int h, int W, int H);
// Scaling a w x h picture by the frame's scale: one linear resampling to Trunc(w x) x Trunc(h x);
// nothing when that is the size it has (or would leave a side without pixels).
std::vector<ResampleStep> ScaleSteps(int w, int h, Ratio scale);

// What a frame's preparation does with one object's w x h picture in an object of W x H: an image
// object with its own ShrinkToFit or EnlargeToFit tries shrinking (when ShrinkToFit is on), then
// enlarging (when EnlargeToFit is on); when neither applied, or for any other object, the frame's
// scale (when it has one: a numerator above 0) resizes it.
std::vector<ResampleStep> PictureSteps(bool isImage, bool shrinkToFit, bool enlargeToFit, int w, int h, int W,
                                       int H, Ratio frameScale);

// Runs the steps on a picture; the caller owns the result.
Bitmap32 ApplySteps(Bitmap32 picture, const std::vector<ResampleStep>& steps);

}  // namespace vl
