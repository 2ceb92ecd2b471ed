// The previewer works out ahead, off the GUI thread, the tables of the transition the next slide
// starts with, so that stepping to it plays the transition without table work in its first frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <ostream>

#include "FakeViewerHost.h"
#include "editor/viewers/ViewControllerF_VL.h"
#include "editor/viewers/ViewFrameF_VL.h"
#include "editor/viewers/ViewerActions_VL.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/transitions/WipeGroups_Prj.h"
#include "model/transitions/WipesDefs_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "model/widgets/NodeViewWidget.h"
#include "platform/effects/MaskedEffect.h"

namespace {

using vl::test::FakeHost;
using vl::test::TestList;

// The group-0 index whose fixed transition passes test (group 0 lists every definition).
template <typename Test>
int AllTransitionsIndexWhere(Test test) {
  for (int i = 0; i < TWipeGroups::GetEntryCount(0); ++i)
    if (test(TWipeUtils::FixedWipeId(0, i, true))) return i;
  return -1;
}

// How a slide's background picture lies in the frame.
struct BackgroundLayout {
  const char* name;
  int frameWidth, frameHeight;
  int pictureWidth, pictureHeight;
  bool shrinkCentred;  // shrunk to fit and centred, else at its own size from the corner
  bool solid;
};
void PrintTo(const BackgroundLayout& layout, std::ostream* out) {
  *out << layout.name;
}

// A frame slide whose background object covers it, showing a picture of one colour laid out as
// layout says, and starting with the transition at index of group 0.
TFrameNodeData* FrameSlide(const BackgroundLayout& layout, int index, std::uint32_t colour) {
  auto* frame = new TFrameNodeData(nullptr, true, TFrameNodeData::TWithoutObjects{});
  frame->SetKind(TVLNodeData::KindFrame);
  auto* background = dynamic_cast<TVLImageObject*>(frame->AddObject(TVLObject::TypeImage, nullptr));
  const int width = layout.frameWidth, height = layout.frameHeight;
  background->SetBounds(0, 0, width, height);
  background->SetShrinkToFit(layout.shrinkCentred);
  background->SetEnlargeToFit(false);
  background->SetHorzAlign(layout.shrinkCentred ? 1 : 0);
  background->SetVertAlign(layout.shrinkCentred ? 1 : 0);
  background->SetSolid(layout.solid);
  background->SetSourceCopy(vl::Bitmap32(layout.pictureWidth, layout.pictureHeight, colour));
  background->SetWipeGroupIdx(0);
  background->SetWipeIdx(index);
  frame->SetFrameWidth(width);
  frame->SetFrameHeight(height);
  return frame;
}

TFrameNodeData* FrameSlide(int width, int height, int index, std::uint32_t colour) {
  return FrameSlide({"", width, height, width, height, false, false}, index, colour);
}

class PreviewerWarmLayoutTest : public testing::TestWithParam<BackgroundLayout> {};

// Sizes no other test uses, so no tables kept from before stand in for the warm; one picture fills
// the frame, one of another shape is shrunk into it and centred (the transition runs over the
// picture alone), one such picture stands on a solid object (over the whole object).
INSTANTIATE_TEST_SUITE_P(
    Layouts, PreviewerWarmLayoutTest,
    testing::Values(BackgroundLayout{"Filling", 346, 262, 346, 262, false, false},
                    BackgroundLayout{"ShrunkAndCentred", 350, 262, 800, 300, true, false},
                    BackgroundLayout{"ShrunkOnSolid", 354, 262, 800, 300, true, true}),
    [](const testing::TestParamInfo<BackgroundLayout>& info) { return info.param.name; });

TEST_P(PreviewerWarmLayoutTest, SteppingToASlideFindsItsTransitionsTablesWorkedOutAhead) {
  const BackgroundLayout& layout = GetParam();
  const int none = AllTransitionsIndexWhere([](int id) { return id == 0; });
  const int radial = AllTransitionsIndexWhere([](int id) {
    const int def = id > 0 ? TWipeDefs::FindId(id) : -1;
    return def >= 0 && TWipeDefs::GetWipeDef(def).EffectKind == wekRadial;
  });
  ASSERT_GE(none, 0);
  ASSERT_GE(radial, 0);
  const int kWidth = layout.frameWidth, kHeight = layout.frameHeight;
  FakeHost host;
  TestList list;
  list.Add(FrameSlide(kWidth, kHeight, none, 0xFF2040A0u));
  TFrameNodeData* second = FrameSlide(layout, radial, 0xFFE0C020u);
  list.Add(second);
  host.List = &list;
  TViewerActions actions(host);
  actions.Inform = [](const std::string&) {};
  list.SelectItem(0, true, Qt::NoModifier, false);
  actions.ViewCurrentThumbnail(false);
  ASSERT_TRUE(actions.Previewer()->WaitForWarm(std::chrono::seconds(30)));

  const std::uint64_t built = vl::MaskedEffect::TablesBuilt();
  actions.ViewNextNodeAction->trigger();
  ASSERT_EQ(actions.Previewer()->Node, second);
  auto* view = dynamic_cast<TViewFrameForm*>(actions.Previewer()->View());
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(view->WithTransitions);
  // The transition ran to its end: the second slide's picture shows.
  EXPECT_EQ(view->Widget()->View().Picture().Pixel(kWidth / 2, kHeight / 2), 0xFFE0C020u);
  EXPECT_EQ(vl::MaskedEffect::TablesBuilt(), built) << "the transition's start worked out its tables";
}

// Closing the previewer while a warm is asked for, and destroying it, neither waits long nor leaves
// the thread behind with anything freed.
TEST(PreviewerWarmTest, ClosingThePreviewerWhileItWarmsReturnsPromptly) {
  const int radial = AllTransitionsIndexWhere([](int id) {
    const int def = id > 0 ? TWipeDefs::FindId(id) : -1;
    return def >= 0 && TWipeDefs::GetWipeDef(def).EffectKind == wekRadial;
  });
  ASSERT_GE(radial, 0);
  FakeHost host;
  TestList list;
  list.Add(FrameSlide(64, 48, 0, 0xFF2040A0u));
  list.Add(FrameSlide(1366, 768, radial, 0xFFE0C020u));
  host.List = &list;
  const auto start = std::chrono::steady_clock::now();
  {
    TViewerActions actions(host);
    actions.Inform = [](const std::string&) {};
    list.SelectItem(0, true, Qt::NoModifier, false);
    actions.ViewCurrentThumbnail(false);
    actions.ClosePreviewer();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

}  // namespace
