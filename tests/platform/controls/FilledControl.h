#pragma once
// The control the control tree's tests paint with: it fills itself with one colour.

#include "platform/controls/Control.h"

namespace vl::test {

constexpr Color32 kRed = 0xFFFF0000u;
constexpr Color32 kBlue = 0xFF0000FFu;
constexpr Color32 kBlack = 0xFF000000u;

class Filled : public Control {
 public:
  explicit Filled(Color32 c) : color(c) {}
  Color32 color;

 protected:
  void Paint(PaintContext& context) override { context.FillRect(ClientRect(), color); }
};

}  // namespace vl::test
