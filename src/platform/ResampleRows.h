#pragma once
// The row steps of the separable resampler, shared by the whole-bitmap Resample and the streaming
// RowResampler so that both give the same pixels: the weights per output column or row, the
// horizontal pass over one source row, the weighted sum of such rows and the final conversion back
// to pixels. Internal to the platform layer.

#include <cstddef>
#include <vector>

#include "platform/Bitmap32.h"

namespace vl::resample {

// The alpha floor added to every weight (see Resample).
inline constexpr float kAlphaFloor = 1.0f / 65536.0f;

struct Contributions {
  // For output index i (relative to the first one computed): source indices start[i] ..
  // start[i] + count[i] - 1, weights at weights[offset[i] ..].
  std::vector<int> start;
  std::vector<int> count;
  std::vector<std::size_t> offset;
  std::vector<float> weights;
};

// Contributions for output indices first .. last-1 of an output of `outSize` covering source
// indices srcStart .. srcStart + srcSize - 1. Every span lies inside the source range.
Contributions ComputeContributions(ResampleFilter filter, int srcStart, int srcSize, int outSize, int first,
                                   int last);

// A pixel as the sums take it: colour weighted by alpha (plus the floor), then that weight. A pixel
// that is not there weighs nothing: four zeros.
inline void Premultiply(Color32 p, float* o) {
  const float f = AlphaOf(p) * (1.0f / 255.0f) + kAlphaFloor;
  o[0] = RedOf(p) * f;
  o[1] = GreenOf(p) * f;
  o[2] = BlueOf(p) * f;
  o[3] = f;
}

// in[colLo .. colHi - 1] premultiplied into srcRow ((colHi - colLo) * 4 floats).
void PremultiplyRow(const Color32* in, int colLo, int colHi, float* srcRow);

// A premultiplied row (from source column colLo on) resampled to the output columns of cx; `out` as
// for HorizontalRow.
void HorizontalSum(const float* srcRow, const Contributions& cx, int colLo, float* out);

// One source row resampled to the output columns of cx: `out` gets 4 floats per column (colour
// weighted by alpha, then the alpha weight). Reads in[colLo .. colHi - 1]; srcRow holds
// (colHi - colLo) * 4 floats of scratch.
void HorizontalRow(const Color32* in, const Contributions& cx, int colLo, int colHi, float* srcRow,
                   float* out);

// acc[q] += weight * row[q] for the first `count` floats.
void AccumulateRow(float* acc, const float* row, float weight, std::size_t count);

// A summed row of `cols` columns back to non-premultiplied pixels.
void FinishRow(const float* acc, int cols, Color32* out);

}  // namespace vl::resample
