/*
 * Caches one elided caption. Get returns the stored result when text, width and font match the
 * last computation, and elides anew otherwise.
 */
#include "editor/browsers/ElidedCaption.h"

#include "editor/browsers/IconGeometry.h"

namespace vl::browsers {

const std::string& TElidedCaption::Get(const std::string& text, int width, const QFont& font,
                                       const Measure& measure) {
  if (known_ && width == width_ && font == font_ && text == text_) return elided_;
  elided_ = ElideCaption(text, width, measure);
  text_ = text;
  width_ = width;
  font_ = font;
  known_ = true;
  return elided_;
}

}  // namespace vl::browsers
