/*
 * Turns the sizing rules into exact integer arithmetic. Ratios compare by cross-multiplying and
 * divide by the swapped fraction, so no floating rounding enters a size. PictureSteps picks a
 * picture's plan from ShrinkSteps, EnlargeSteps or ScaleSteps, and ApplySteps carries that plan
 * out one resampling after another.
 */
#include "replayer/players/PrepareSizes.h"

#include <algorithm>

namespace vl {

namespace {

// a < b for two ratios of positive parts (the products stay far inside 64 bits for picture sizes).
bool Less(Ratio a, Ratio b) {
  return a.Num * b.Den < b.Num * a.Den;
}

// value / ratio, truncated.
int Divide(int value, Ratio r) {
  // Multiplying by Den before dividing by Num keeps a side exact when the ratio was taken from it:
  // 457 / (457/400) gives 400, not 399.
  return static_cast<int>(static_cast<int64_t>(value) * r.Den / r.Num);
}

}  // namespace

Ratio MinRatio(Ratio a, Ratio b) {
  // On equal ratios a is kept.
  return Less(b, a) ? b : a;
}

Ratio FrameShrinkRatio(int frameW, int frameH, int screenW, int screenH) {
  // Worked: a 1600x1200 frame on an 800x600 screen gives 800/1600 and 600/1200; they are equal, so
  // 800/1600 is returned. A side that fits gives the default 1/1.
  const Ratio sx = frameW > screenW && screenW > 0 ? Ratio{screenW, frameW} : Ratio{};
  const Ratio sy = frameH > screenH && screenH > 0 ? Ratio{screenH, frameH} : Ratio{};
  return MinRatio(sx, sy);
}

Ratio FrameEnlargeRatio(int frameW, int frameH, int screenW, int screenH) {
  const Ratio sx = frameW < screenW && frameW > 0 ? Ratio{screenW, frameW} : Ratio{};
  const Ratio sy = frameH < screenH && frameH > 0 ? Ratio{screenH, frameH} : Ratio{};
  return MinRatio(sx, sy);
}

std::vector<ResampleStep> ShrinkSteps(int w, int h, int W, int H) {
  std::vector<ResampleStep> steps;
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return steps;
  if (w <= W && h <= H) return steps;
  // Integer divisions: 3200x2400 into 400x300 gives max(8, 8) - 1 = 7, so a nearest-neighbour step
  // to 457x342 comes first. The linear step then divides by 457/400, the larger of 342/300 and
  // 457/400, and ends at 400x299.
  const int k = std::max(w / W, h / H) - 1;
  if (k >= 2) {
    w /= k;
    h /= k;
    steps.push_back({w, h, ResampleFilter::Nearest});
  }
  // x = max(h / H, w / W); the picture is divided by it.
  const Ratio x = Less(Ratio{h, H}, Ratio{w, W}) ? Ratio{w, W} : Ratio{h, H};
  steps.push_back({std::max(1, Divide(w, x)), std::max(1, Divide(h, x)), ResampleFilter::Linear});
  return steps;
}

int ShrinkPreReduction(int w, int h, int W, int H) {
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0 || (w <= W && h <= H)) return 0;
  const int k = std::max(w / W, h / H) - 1;
  return k >= 2 ? k : 0;
}

int DecodeDivisorFor(int k) {
  // Largest divisor first: k = 7 gives 4, and k = 8 gives 8.
  for (int d : {8, 4, 2})
    if (k >= d) return d;
  return 1;
}

std::vector<ResampleStep> EnlargeSteps(int w, int h, int W, int H) {
  std::vector<ResampleStep> steps;
  if (w <= 0 || h <= 0 || W <= 0 || H <= 0) return steps;
  if (w >= W && h >= H) return steps;
  const Ratio x = MinRatio(Ratio{H, h}, Ratio{W, w});
  if (!x.Above1()) return steps;
  steps.push_back({x.Apply(w), x.Apply(h), ResampleFilter::Linear});
  return steps;
}

std::vector<ResampleStep> ScaleSteps(int w, int h, Ratio scale) {
  std::vector<ResampleStep> steps;
  if (w <= 0 || h <= 0 || scale.Num <= 0 || scale.Den <= 0) return steps;
  const int tw = scale.Apply(w), th = scale.Apply(h);
  if ((tw == w && th == h) || tw <= 0 || th <= 0) return steps;
  steps.push_back({tw, th, ResampleFilter::Linear});
  return steps;
}

std::vector<ResampleStep> PictureSteps(bool isImage, bool shrinkToFit, bool enlargeToFit, int w, int h, int W,
                                       int H, Ratio frameScale) {
  std::vector<ResampleStep> steps;
  if (isImage && shrinkToFit) steps = ShrinkSteps(w, h, W, H);
  if (isImage && steps.empty() && enlargeToFit) steps = EnlargeSteps(w, h, W, H);
  // A frame scale of 1/1 makes ScaleSteps return nothing, so only a scale that changes the size
  // adds a step.
  if (steps.empty() && frameScale.Num > 0) steps = ScaleSteps(w, h, frameScale);
  return steps;
}

Bitmap32 ApplySteps(Bitmap32 picture, const std::vector<ResampleStep>& steps) {
  for (const ResampleStep& step : steps) picture = Resized(picture, step.Width, step.Height, step.Filter);
  return picture;
}

}  // namespace vl
