#pragma once
// The caption an icon view draws, kept between paints. Eliding measures the text, and a view is
// painted often (selection, scrolling, every thumbnail that arrives): the caption is elided again
// only when its text, its width or its font changed.

#include <QFont>
#include <functional>
#include <string>

namespace vl::browsers {

class TElidedCaption {
 public:
  using Measure = std::function<int(const std::string&)>;

  // The text elided to width (ElideCaption), measure giving widths in font.
  const std::string& Get(const std::string& text, int width, const QFont& font, const Measure& measure);

 private:
  bool known_ = false;
  std::string text_;
  int width_ = 0;
  QFont font_;
  std::string elided_;
};

}  // namespace vl::browsers
