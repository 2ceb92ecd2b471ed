#pragma once
// The search for the longest piece of a text that fits a width, for callers that cut text (captions,
// lines) and measure it whole: a few measurements however long the text, where trying one more
// character or word at a time measures a long text as many times as it has characters or words.

#include <cstddef>
#include <functional>

namespace vl {

// The largest index k for which fits(k) holds, 0 when none after 0 does. exists(k) tells whether
// index k exists (an index exists when every smaller one does); fits holds up to some index and not
// after it, as widths grow with the text. Steps that double from 0 find an index that does not fit,
// halving finds the last that does: about 2 log2(k) calls of fits.
std::size_t LongestFit(const std::function<bool(std::size_t)>& exists,
                       const std::function<bool(std::size_t)>& fits);

}  // namespace vl
