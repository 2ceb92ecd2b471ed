#include "platform/text/LongestFit.h"

namespace vl {

std::size_t LongestFit(const std::function<bool(std::size_t)>& exists,
                       const std::function<bool(std::size_t)>& fits) {
  // fit exists and fits; tooLong does not exist or does not fit.
  std::size_t fit = 0;
  std::size_t tooLong = 0;
  for (std::size_t step = 1;; step *= 2) {
    if (!exists(fit + step) || !fits(fit + step)) {
      tooLong = fit + step;
      break;
    }
    fit += step;
  }
  while (tooLong - fit > 1) {
    const std::size_t middle = fit + (tooLong - fit) / 2;
    if (exists(middle) && fits(middle))
      fit = middle;
    else
      tooLong = middle;
  }
  return fit;
}

}  // namespace vl
