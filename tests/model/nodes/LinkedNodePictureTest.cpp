// An index slide's picture objects show the slides they link to when no program installed a picture
// source of its own (the editor's model and the tools render this way).
#include <gtest/gtest.h>

#include "NodeTestSupport.h"
#include "model/MediaObject_VL.h"

using namespace vl::test;

namespace {
constexpr vl::Color32 kBlack = 0xFF000000;
}  // namespace

namespace {

TEST(LinkedNodePictureTest, IndexSlideFromFileShowsTheLinkedSlide) {
  // Node 0: an index slide with one picture cell at (10, 10, 40 x 30) linked to node 1, a red frame.
  const struct {
    int link;
    vl::Color32 cell;
  } cases[] = {
      {1, kRed},    // the linked frame fills its cell
      {0, kBlack},  // a link to itself: a blank inner picture, and the render ends
      {7, kBlack},  // a link past the last node (a damaged file): nothing shown
  };
  for (const auto& c : cases) {
    TPrjDataSaved project;
    project.LoadFromIniFile((DataDir() / "indexslide" / "Index.VLP").string(), true);
    ASSERT_EQ(project.GetCount(), 2);
    auto* menu = dynamic_cast<TMenuNodeData*>(project.GetItem(0));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetObjectCount(), 3);
    dynamic_cast<TVLMediaObject*>(menu->GetObject(2))->SetNodeRefIdx(c.link);

    std::unique_ptr<TInBitmap> picture = menu->CreateBitmap(false);
    ASSERT_NE(picture, nullptr) << c.link;
    EXPECT_EQ(Rgb(*picture, 30, 25), c.cell) << c.link;
    EXPECT_EQ(Rgb(*picture, 5, 5), kBlack) << c.link;  // outside the cell: the background
    EXPECT_EQ(dynamic_cast<TFrameNodeData*>(project.GetItem(1))->GetObject(0)->Level, 0) << c.link;
  }
}

}  // namespace
