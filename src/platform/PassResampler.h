#pragma once
// Shrinks or stretches a picture whose pixels arrive in interlaced passes, each pass a regular grid
// of the picture's pixels (every stepX-th pixel of a row from firstX on). Each pixel is summed into
// the output rows it weighs on at once, so only the output's sums are held, never the source: an
// interlaced decoder can feed it pass by pass. The result is that of Resized for the same picture,
// size and filter, but for the order of float sums (a unit at most here and there).

#include <cstdint>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/ResampleRows.h"

namespace vl {

class PassResampler {
 public:
  // A source of srcWidth x srcHeight to width x height; every size at least 1 (EAssertionFailed).
  PassResampler(int srcWidth, int srcHeight, int width, int height, ResampleFilter filter);

  // `count` pixels of source row y at columns firstX, firstX + stepX, ... A pixel outside the source,
  // or one given twice, raises EAssertionFailed.
  void AddPassRow(int y, int firstX, int stepX, const Color32* pixels, int count);
  // The picture, once every source pixel was added (EAssertionFailed before).
  Bitmap32 Take();

  // The bytes the sums hold for an output of width x height.
  static std::int64_t SumBytes(int width, int height) { return std::int64_t{width} * height * 4 * 4; }

 private:
  int srcWidth_, srcHeight_, width_, height_;
  resample::Contributions cx_, cy_;
  std::vector<int> rowsEnd_;  // rowsEnd_[i]: the largest end of the spans of output rows 0 .. i
  int colLo_, colHi_;
  std::vector<float> scratch_, horizontal_, sums_;
  std::int64_t pixelsAdded_ = 0;
};

}  // namespace vl
