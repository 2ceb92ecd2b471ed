/*
 * Resamples a picture fed one row at a time, top to bottom. AddRow opens the output rows whose
 * vertical span starts by the current source row, resamples the row horizontally once, and adds it
 * with its weight to each open row. It then writes out the rows whose span ends with it. Take
 * hands over the output once all rows came and none is left open.
 */
#include "platform/RowResampler.h"

#include "pool/Assert.h"

namespace vl {

RowResampler::RowResampler(int srcWidth, int srcHeight, int width, int height, ResampleFilter filter)
    : srcWidth_(srcWidth), srcHeight_(srcHeight) {
  VL_ASSERT(srcWidth > 0 && srcHeight > 0 && width > 0 && height > 0, "RowResampler: empty size");
  out_.SetSize(width, height);
  cx_ = resample::ComputeContributions(filter, 0, srcWidth, width, 0, width);
  cy_ = resample::ComputeContributions(filter, 0, srcHeight, height, 0, height);
  colLo_ = cx_.start[0];
  colHi_ = cx_.start[width - 1] + cx_.count[width - 1];
  scratch_.resize(static_cast<std::size_t>(colHi_ - colLo_) * 4);
  horizontal_.resize(static_cast<std::size_t>(width) * 4);
}

void RowResampler::AddRow(const Color32* row) {
  VL_ASSERT(rowsAdded_ < srcHeight_, "RowResampler: more rows than the source has");
  const int r = rowsAdded_++;
  const int height = out_.Height();
  // Output rows whose span starts here open now; spans start in order, as the rows come.
  while (nextToOpen_ < height && cy_.start[nextToOpen_] <= r)
    open_.push_back({nextToOpen_++, std::vector<float>(horizontal_.size(), 0.0f)});
  // No open row means this source row weighs on no output row, so the horizontal pass is skipped.
  if (open_.empty()) return;
  resample::HorizontalRow(row, cx_, colLo_, colHi_, scratch_.data(), horizontal_.data());
  // Each open row adds this row with its weight, in the order Resample sums them (top to bottom).
  for (OpenRow& o : open_) {
    const int t = r - cy_.start[o.index];
    if (t >= 0 && t < cy_.count[o.index])
      resample::AccumulateRow(o.sums.data(), horizontal_.data(), cy_.weights[cy_.offset[o.index] + t],
                              o.sums.size());
  }
  for (auto o = open_.begin(); o != open_.end();) {
    // A row stays open while its span reaches past r: start 4 with count 3 is finished at r = 6.
    if (cy_.start[o->index] + cy_.count[o->index] > r + 1) {
      ++o;
      continue;
    }
    resample::FinishRow(o->sums.data(), out_.Width(), out_.ScanLine(o->index));
    o = open_.erase(o);
  }
}

Bitmap32 RowResampler::Take() {
  VL_ASSERT(rowsAdded_ == srcHeight_ && open_.empty() && nextToOpen_ == out_.Height(),
            "RowResampler: the picture is not complete");
  return std::move(out_);
}

}  // namespace vl
