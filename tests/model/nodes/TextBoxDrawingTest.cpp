// A text without a see-through background stands on a box of its background colour, and that box looks
// the same on every path that draws a frame: the pictures the outputs write, the strip's small
// drawing, a frame shown by the frame editor, the preview run and the replayer, and a frame drawn again
// after an object changed. Texts the replayer cannot draw (a font other than the plain ones) went
// through another drawing that mixed the frame beneath into the box and lost it everywhere except in
// the strip, which draws without the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "NodeTestSupport.h"
#include "model/MediaObject_VL.h"
#include "platform/text/TextLayout.h"

using namespace vl::test;

namespace {

struct DrawPath {
  const char* Name;
  double Scale;
  std::function<vl::Bitmap32(TFrameNodeData&, TVLTextObject&)> Draw;
};

const DrawPath kPaths[] = {
    {"output", 1.0,
     [](TFrameNodeData& node, TVLTextObject&) { return vl::Bitmap32(*node.CreateBitmap(false)); }},
    {"thumbnail", 0.5,
     [](TFrameNodeData& node, TVLTextObject&) { return vl::Bitmap32(*node.RenderScaled(0.5)); }},
    {"shown", 1.0,
     [](TFrameNodeData& node, TVLTextObject&) {
       vl::Bitmap32 frame(400, 300, 0xFF000000u);
       node.Prepare(frame, 2);
       return vl::Bitmap32(*node.RenderToBitmap(false, nullptr));
     }},
    {"changed", 1.0,
     [](TFrameNodeData& node, TVLTextObject& text) {
       vl::Bitmap32 frame(400, 300, 0xFF000000u);
       node.Prepare(frame, 2);
       node.RenderObjectsFrom(&text);
       return vl::Bitmap32(*node.RenderToBitmap(false, nullptr));
     }},
};

struct BoxCase {
  const char* Font;  // Arial is drawn plainly; any other font goes through the effect drawing
  bool Solid;
  // A see-through text over a red frame has no box: the frame shows around its letters.
  bool SeeThrough = false;
};

class TextBoxDrawingTest : public ::testing::TestWithParam<std::tuple<DrawPath, BoxCase>> {};

TEST_P(TextBoxDrawingTest, TheBoxShowsOnEveryPath) {
  const auto& [path, box] = GetParam();
  TPrjDataSaved project;
  SmallFrame(project);
  project.SetFrameWidth(400);
  project.SetFrameHeight(300);
  auto* node = AddNodeOf<TFrameNodeData>(project, TVLNodeData::KindFrame, "Frame");
  const vl::Color32 frameColor = box.SeeThrough ? 0xFFFF0000u : 0xFF000000u;
  dynamic_cast<TVLMediaObject*>(node->GetObject(0))->SetBkgColor(box.SeeThrough ? 0x0000FF : 0);
  // A black frame; a text in yellow on red, two lines of different length, centred.
  auto* text = dynamic_cast<TVLTextObject*>(node->AddObject(TVLObject::TypeText, node->GetObject(1)));
  ASSERT_NE(text, nullptr);
  text->SetBounds(50, 100, 300, 40);
  text->SetText("Welcome\r\nto");
  text->SetHorzAlign(1);
  text->Font.Name = box.Font;
  text->Font.Size = 20;
  text->FontColor = 0x00FFFF;
  text->FontToProps();
  text->SetTransparent(box.SeeThrough);
  text->SetSolid(box.Solid);
  text->SetBkgColor(box.SeeThrough ? 0x000000 : 0x0000FF);
  EXPECT_EQ(text->IsPlainText(), std::string(box.Font) == "Arial");

  const vl::TextLayoutResult lines = vl::LayoutText(text->Font, "Welcome\r\nto", 300, vl::TextWordBreak);
  const int blockWidth = lines.MaxWidth, blockHeight = 2 * lines.LineHeight;
  // Without a solid box the box is the text's block, centred in the object; with one, the object.
  const vl::Rect boxRect = box.Solid
                               ? vl::Rect::FromSize(50, 100, 300, blockHeight)
                               : vl::Rect::FromSize(50 + 150 - blockWidth / 2, 100, blockWidth, blockHeight);

  const vl::Bitmap32 drawn = path.Draw(*node, *text);
  const auto at = [&](int v) { return static_cast<int>(v * path.Scale); };
  // Inside the box (away from its edges) every pixel is the box's red or the letters' yellow: red, no
  // blue, nowhere as dark as the black frame or a black box (a small drawing mixes the colours at
  // edges, the key colour at a see-through text's edges with the frame's red). Nothing of the black frame
  // shows through; a see-through text shows the red frame there, and no box of its black background colour.
  int frameShowing = 0;
  for (int y = at(boxRect.Top) + 2; y < at(boxRect.Bottom) - 2; ++y)
    for (int x = at(boxRect.Left) + 2; x < at(boxRect.Right) - 2; ++x) {
      const vl::Color32 c = drawn.Pixel(x, y);
      if (vl::RedOf(c) < 0x30 || vl::BlueOf(c) > 0x10) ++frameShowing;
    }
  EXPECT_EQ(frameShowing, 0) << path.Name << " " << box.Font << (box.Solid ? " solid" : "");
  // Beside the box the frame shows.
  EXPECT_EQ(Rgb(drawn, at(boxRect.Left) - 3, at(boxRect.Top + blockHeight / 2)), frameColor) << path.Name;
}

std::string CaseName(const ::testing::TestParamInfo<TextBoxDrawingTest::ParamType>& info) {
  const DrawPath& path = std::get<0>(info.param);
  const BoxCase& box = std::get<1>(info.param);
  std::string font = box.Font;
  font.erase(std::remove(font.begin(), font.end(), ' '), font.end());
  return std::string(path.Name) + "_" + font + (box.Solid ? "_solid" : "") +
         (box.SeeThrough ? "_seethrough" : "");
}

INSTANTIATE_TEST_SUITE_P(PathsAndTexts, TextBoxDrawingTest,
                         ::testing::Combine(::testing::ValuesIn(kPaths),
                                            ::testing::Values(BoxCase{"Arial", false}, BoxCase{"Arial", true},
                                                              BoxCase{"DejaVu Sans", false},
                                                              BoxCase{"DejaVu Sans", true},
                                                              BoxCase{"DejaVu Sans", false, true})),
                         CaseName);

}  // namespace
