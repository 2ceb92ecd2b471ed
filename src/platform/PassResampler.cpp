/*
 * Resamples a picture that arrives in interlaced passes by adding each incoming pixel straight
 * into per-output-row sums. The constructor computes the horizontal and vertical weights and a
 * running maximum of span ends. AddPassRow premultiplies a pass row into a zeroed scratch row,
 * resamples that row horizontally once, and adds it with its weight to every output row whose span
 * covers it. Take converts the sums to pixels, and only once every source pixel was counted.
 */
#include "platform/PassResampler.h"

#include <algorithm>

#include "pool/Assert.h"

namespace vl {

PassResampler::PassResampler(int srcWidth, int srcHeight, int width, int height, ResampleFilter filter)
    : srcWidth_(srcWidth), srcHeight_(srcHeight), width_(width), height_(height) {
  VL_ASSERT(srcWidth > 0 && srcHeight > 0 && width > 0 && height > 0, "PassResampler: empty size");
  cx_ = resample::ComputeContributions(filter, 0, srcWidth, width, 0, width);
  cy_ = resample::ComputeContributions(filter, 0, srcHeight, height, 0, height);
  rowsEnd_.resize(static_cast<std::size_t>(height));
  // The running maximum keeps rowsEnd_ nondecreasing, so that upper_bound can search it: span ends
  // 3, 2, 5 become 3, 3, 5.
  int end = 0;
  for (int i = 0; i < height; ++i)
    rowsEnd_[static_cast<std::size_t>(i)] = end = std::max(end, cy_.start[i] + cy_.count[i]);
  // colLo_ .. colHi_ - 1 are the only source columns any output column reads; pixels outside them
  // are skipped.
  colLo_ = cx_.start[0];
  colHi_ = cx_.start[width - 1] + cx_.count[width - 1];
  scratch_.resize(static_cast<std::size_t>(colHi_ - colLo_) * 4);
  horizontal_.resize(static_cast<std::size_t>(width) * 4);
  // The sums hold four floats per output pixel.
  sums_.assign(static_cast<std::size_t>(SumBytes(width, height) / 4), 0.0f);
}

void PassResampler::AddPassRow(int y, int firstX, int stepX, const Color32* pixels, int count) {
  VL_ASSERT(y >= 0 && y < srcHeight_ && firstX >= 0 && stepX > 0 && count >= 0 &&
                (count == 0 || firstX + std::int64_t{stepX} * (count - 1) < srcWidth_),
            "PassResampler: pixels outside the source");
  pixelsAdded_ += count;
  VL_ASSERT(pixelsAdded_ <= std::int64_t{srcWidth_} * srcHeight_,
            "PassResampler: more pixels than the source has");
  // The row's missing pixels weigh nothing, so the passes' sums add up to those of the whole row.
  std::fill(scratch_.begin(), scratch_.end(), 0.0f);
  bool any = false;
  for (int k = 0; k < count; ++k) {
    const int x = firstX + k * stepX;
    if (x < colLo_ || x >= colHi_) continue;
    resample::Premultiply(pixels[k], &scratch_[static_cast<std::size_t>(x - colLo_) * 4]);
    any = true;
  }
  // A row with no pixel in the read columns adds nothing to any output row.
  if (!any) return;
  // The output rows whose spans hold y: from the first whose span may reach y, while spans start by y.
  const auto first = std::upper_bound(rowsEnd_.begin(), rowsEnd_.end(), y);
  bool summed = false;
  for (int i = static_cast<int>(first - rowsEnd_.begin()); i < height_ && cy_.start[i] <= y; ++i) {
    const int t = y - cy_.start[i];
    // A row's own span may still end before y while the running maximum does not.
    if (t >= cy_.count[i]) continue;
    // The horizontal pass is run lazily, at most once per call, and only when some output row
    // takes y.
    if (!summed) {
      resample::HorizontalSum(scratch_.data(), cx_, colLo_, horizontal_.data());
      summed = true;
    }
    resample::AccumulateRow(&sums_[static_cast<std::size_t>(i) * horizontal_.size()], horizontal_.data(),
                            cy_.weights[cy_.offset[i] + t], horizontal_.size());
  }
}

Bitmap32 PassResampler::Take() {
  VL_ASSERT(pixelsAdded_ == std::int64_t{srcWidth_} * srcHeight_,
            "PassResampler: the picture is not complete");
  Bitmap32 out(width_, height_);
  for (int i = 0; i < height_; ++i)
    resample::FinishRow(&sums_[static_cast<std::size_t>(i) * horizontal_.size()], width_, out.ScanLine(i));
  return out;
}

}  // namespace vl
