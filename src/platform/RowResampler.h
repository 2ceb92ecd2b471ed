#pragma once
// Shrinks or stretches a picture that arrives one row at a time, top to bottom, keeping only the
// output and the few summed output rows still open: a decoder can feed it rows as it makes them and
// never hold the whole source picture. The result is pixel for pixel what Resized gives for the same
// picture, size and filter.

#include <cstddef>
#include <deque>
#include <vector>

#include "platform/Bitmap32.h"
#include "platform/ResampleRows.h"

namespace vl {

class RowResampler {
 public:
  // A source of srcWidth x srcHeight to width x height; every size at least 1 (EAssertionFailed).
  RowResampler(int srcWidth, int srcHeight, int width, int height, ResampleFilter filter);

  // The next source row (srcWidth pixels). Rows past the last raise EAssertionFailed.
  void AddRow(const Color32* row);
  int RowsAdded() const { return rowsAdded_; }
  // The picture, once every source row was added (EAssertionFailed before).
  Bitmap32 Take();

 private:
  struct OpenRow {
    int index;
    std::vector<float> sums;
  };

  int srcWidth_, srcHeight_;
  resample::Contributions cx_, cy_;
  int colLo_, colHi_;
  std::vector<float> scratch_, horizontal_;
  std::deque<OpenRow> open_;  // output rows begun and not yet finished, in order
  int nextToOpen_ = 0;        // the first output row not opened yet
  int rowsAdded_ = 0;
  Bitmap32 out_;
};

}  // namespace vl
