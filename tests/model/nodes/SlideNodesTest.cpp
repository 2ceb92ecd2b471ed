/*
 * Tests the index slide, the template slide and the audio node on a project set up by SmallFrame:
 * the index slide's start values, how Rebuild places one picture per listed node and grows the
 * frame, repair of stored -1 values, the background helpers, and rendering of linked slides
 * through an installed picture source. It also covers linked text made by kind, its drawing, and
 * which audio values get written. AddNodeOf appends, so node indexes follow the order of the
 * calls, with the first node added at index 0.
 */
#include <gtest/gtest.h>

#include <string>

#include "NodeTestSupport.h"
#include "model/MediaObject_VL.h"
#include "model/VLObject_VL.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"
#include "pool/kestroError.h"

using namespace vl::test;

namespace {

class SlideNodesTest : public ::testing::Test {
 protected:
  void SetUp() override { SmallFrame(project_); }

  TPrjDataSaved project_;
};

// Besides the start values, a TMenuNodeData built directly on the settings must not start out
// marked as modified.
TEST_F(SlideNodesTest, IndexSlideStartsWithItsGridSettings) {
  auto* menu = AddNodeOf<TMenuNodeData>(project_, TVLNodeData::KindMenu);
  EXPECT_EQ(menu->GetKind(), TVLNodeData::KindMenu);
  EXPECT_EQ(menu->GetObjectCount(), 2);
  EXPECT_EQ(menu->GetRowCount(), 3);
  EXPECT_EQ(menu->GetMenuWidth(), 580);
  EXPECT_EQ(menu->GetDescrColor(), 8421504);
  EXPECT_EQ(menu->GetInfoColor(), 65535);
  EXPECT_EQ(menu->GetImageWidthPct(), 100);
  TMenuNodeData fresh(project_.Settings.get(), true);
  EXPECT_FALSE(fresh.IsModified());
}

TEST_F(SlideNodesTest, RebuildLaysOutOnePicturePerListedSlide) {
  auto* menu = AddNodeOf<TMenuNodeData>(project_, TVLNodeData::KindMenu);
  // The six picture nodes take indexes 1 to 6, and node 3 (i == 2) is hidden from the index, which
  // leaves five pictures.
  for (int i = 0; i < 6; ++i) {
    TVLNodeData* node = AddNodeOf<TVLNodeData>(project_, TVLNodeData::KindImage);
    if (i == 2) node->Props->ValueByName("HideInMenu")->SetBool(true);
  }
  menu->Rebuild();
  // Objects 0 and 1 are the background, and objects 2 to 6 are the five pictures.
  ASSERT_EQ(menu->GetObjectCount(), 7);
  const struct {
    int ref, left, top;
  } expected[] = {{1, 30, 30}, {2, 223, 30}, {4, 416, 30}, {5, 30, 223}, {6, 223, 223}};
  for (int j = 0; j < 5; ++j) {
    auto* picture = dynamic_cast<TVLImageObject*>(menu->GetObject(j + 2));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Parent(), menu->GetObject(1));
    EXPECT_EQ(picture->GetNodeRefIdx(), expected[j].ref) << j;
    EXPECT_EQ(picture->GetLeft(), expected[j].left) << j;
    EXPECT_EQ(picture->GetTop(), expected[j].top) << j;
    EXPECT_EQ(picture->GetWidth(), 173);
    EXPECT_EQ(picture->GetWipeGroupIdx(), 44);
    EXPECT_EQ(picture->GetWipeIdx(), 4);
  }
  // The frame grows to the last cell plus 20: 416 + 173 + 20 = 609 wide and 223 + 173 + 20 = 416
  // high.
  EXPECT_EQ(menu->GetFrameWidth(), 416 + 173 + 20);
  EXPECT_EQ(menu->GetFrameHeight(), 223 + 173 + 20);

  // Rebuilding again replaces the pictures; moving the slides keeps the links on their nodes.
  menu->Rebuild();
  EXPECT_EQ(menu->GetObjectCount(), 7);
  // Moving node 1 to index 6 carries the first picture's link along with it, from 1 to 6.
  project_.MoveItem(1, 6);
  EXPECT_EQ(dynamic_cast<TVLMediaObject*>(menu->GetObject(2))->GetNodeRefIdx(), 6);
}

TEST_F(SlideNodesTest, DegenerateGridsNeverShrinkTheFrame) {
  // A row count of 0, a negative one and one far above the node count each still give one picture
  // (three objects), and the 700 by 500 frame set here is not shrunk.
  for (int rows : {0, -2, 100}) {
    TPrjDataSaved project;
    SmallFrame(project);
    auto* menu = AddNodeOf<TMenuNodeData>(project, TVLNodeData::KindMenu);
    AddNodeOf<TVLNodeData>(project, TVLNodeData::KindImage);
    menu->SetFrameWidth(700);
    menu->SetFrameHeight(500);
    menu->SetRowCount(rows);
    menu->Rebuild();
    EXPECT_EQ(menu->GetObjectCount(), 3) << rows;
    EXPECT_EQ(menu->GetFrameWidth(), 700) << rows;
    EXPECT_EQ(menu->GetFrameHeight(), 500) << rows;
  }
}

// A stored -1 becomes 100 for ImageWidthPct and 0 for the colours and the border size, not the
// start values; ObjectCount=0 leaves the node with no objects at all.
TEST_F(SlideNodesTest, StoredMinusOneRepairsToZeroNotToTheStartValues) {
  TFastMemIniFile ini("");
  ini.SetText(
      "[Nodes0]\nKind=4\nImageWidthPct=-1\nLabelColor=-1\nDescrColor=-1\nBorderSize=-1\nRowCount="
      "4\nObjectCount=0\n");
  auto* menu = AddNodeOf<TMenuNodeData>(project_, TVLNodeData::KindMenu);
  menu->LoadFromIni(ini, 0, false, -1);
  EXPECT_EQ(menu->GetImageWidthPct(), 100);
  EXPECT_EQ(menu->GetLabelColor(), 0);
  EXPECT_EQ(menu->GetDescrColor(), 0);
  EXPECT_EQ(menu->GetBorderSize(), 0);
  EXPECT_EQ(menu->GetInfoColor(), 65535);  // not stored: the start value
  EXPECT_EQ(menu->GetRowCount(), 4);
  // A picture needs the background objects again.
  EXPECT_EQ(menu->GetObjectCount(), 0);
  // Modified is cleared first, so the check below shows that putting back the two background
  // objects during CreateBitmap does not mark the node as modified.
  menu->SetModified(false);
  EXPECT_NE(menu->CreateBitmap(false), nullptr);
  EXPECT_EQ(menu->GetObjectCount(), 2);
  EXPECT_FALSE(menu->IsModified());
}

// The helpers return the media path and object 0's colour only while object 1 exists; once it is
// removed they return "" and 0.
TEST_F(SlideNodesTest, BackgroundHelpersNeedAFullFrame) {
  auto* menu = AddNodeOf<TMenuNodeData>(project_, TVLNodeData::KindMenu);
  menu->SetMediaFilePath("/pictures/bkg.png");
  dynamic_cast<TVLMediaObject*>(menu->GetObject(0))->SetBkgColor(0x123456);
  EXPECT_EQ(TMenuNodeData::GetFrameBackgroundFile(*menu), "/pictures/bkg.png");
  EXPECT_EQ(TMenuNodeData::GetFrameBackgroundColor(*menu), 0x123456);
  menu->Objects().Remove(menu->GetObject(1));
  EXPECT_EQ(TMenuNodeData::GetFrameBackgroundFile(*menu), "");
  EXPECT_EQ(TMenuNodeData::GetFrameBackgroundColor(*menu), 0);
}

// A picture source that shows linked nodes by rendering them, as the programs do.
class RenderingSource : public vl::ObjectPictureSource {
 public:
  vl::Bitmap32 NodePicture(TPrjData* project, int nodeIndex) override {
    ++calls;
    // An index outside the project gives an empty bitmap; otherwise the linked node is rendered,
    // and that render can call this source again for its own links.
    if (nodeIndex < 0 || nodeIndex >= project->GetCount()) return {};
    std::unique_ptr<TInBitmap> bitmap = project->GetItem(nodeIndex)->CreateBitmap(false);
    return bitmap ? vl::Bitmap32(*bitmap) : vl::Bitmap32();
  }
  int calls = 0;
};

// The links are 0 to itself, 1 to 2 and 3, and 2 back to 1, which makes a self loop and a cycle;
// node 3 is a frame whose background reads back as kRed.
TEST_F(SlideNodesTest, IndexSlidesShowLinkedSlidesAndLinksInCirclesEnd) {
  auto* self = AddNodeOf<TMenuNodeData>(project_, TVLNodeData::KindMenu);    // 0 links to itself
  auto* first = AddNodeOf<TMenuNodeData>(project_, TVLNodeData::KindMenu);   // 1 links to 2 and 3
  auto* second = AddNodeOf<TMenuNodeData>(project_, TVLNodeData::KindMenu);  // 2 links to 1
  auto* red = AddNodeOf<TFrameNodeData>(project_, TVLNodeData::KindFrame);
  dynamic_cast<TVLMediaObject*>(red->GetObject(0))->SetBkgColor(0x0000FF);
  auto link = [](TMenuNodeData* menu, int ref, vl::Rect r) {
    auto* o = dynamic_cast<TVLImageObject*>(menu->AddObject(TVLObject::TypeImage, menu->GetObject(1)));
    o->SetNodeRefIdx(ref);
    o->SetEnlargeToFit(true);
    o->SetLeft(r.Left);
    o->SetTop(r.Top);
    o->SetWidth(r.Width());
    o->SetHeight(r.Height());
  };
  link(self, 0, {0, 0, 40, 30});
  link(first, 2, {0, 0, 40, 30});
  link(first, 3, {40, 30, 80, 60});
  link(second, 1, {0, 0, 80, 60});

  RenderingSource source;
  vl::ObjectPictureSource* previous = vl::InstallPictureSource(&source);
  auto selfPicture = self->CreateBitmap(false);
  auto firstPicture = first->CreateBitmap(false);
  // The previous source is put back, so the global picture source does not outlive this test.
  vl::InstallPictureSource(previous);
  ASSERT_NE(selfPicture, nullptr);
  ASSERT_NE(firstPicture, nullptr);
  // Fewer than ten calls shows that both the self loop and the cycle end instead of rendering
  // without end.
  EXPECT_LT(source.calls, 10);
  EXPECT_EQ(Rgb(*firstPicture, 60, 45), kRed);  // the linked frame's picture fills its cell
  // After the render, node 0 is no longer Prepared and its picture object's Level is back to 0.
  EXPECT_FALSE(self->Prepared);
  EXPECT_EQ(self->GetObject(2)->Level, 0);
}

TEST_F(SlideNodesTest, TemplateSlideLinkedTextByKind) {
  auto* slide = AddNodeOf<TSlideNodeData>(project_, TVLNodeData::KindSlide);
  EXPECT_EQ(slide->GetKind(), TVLNodeData::KindSlide);
  // Kind 1 is placed at top 25 with size 30 (height 65), kind 2 at top 75 with size 10, and kind 3
  // at top 270 with size 15; kind 4 throws EProgError.
  const struct { int kind, top, size; } cases[] = {{1, 25, 30}, {2, 75, 10}, {3, 270, 15}};
  for (const auto& c : cases) {
    auto text = TSlideNodeData::CreateLinkedObject(*slide, slide->GetObject(1), c.kind);
    EXPECT_EQ(text->Parent(), slide->GetObject(1));
    EXPECT_EQ(text->GetLinkElementKind(), c.kind);
    EXPECT_TRUE(text->GetInheritsFontStyle() && text->GetInheritsWipeInStyle() &&
                text->GetInheritsWipeOutStyle());
    EXPECT_EQ(text->GetTop(), c.top);
    EXPECT_EQ(text->Font.Name, "Arial");
    EXPECT_EQ(text->Font.Size, c.size);
    if (c.kind == 1) {
      EXPECT_EQ(text->GetHeight(), 65);
    }
    // CreateLinkedObject sets the parent but does not add the object to the slide's list, as the
    // count of 2 after the loop shows; the parent is cleared before this case's object is dropped.
    text->SetParent(nullptr);
  }
  EXPECT_EQ(slide->GetObjectCount(), 2);  // not added by itself
  EXPECT_THROW(TSlideNodeData::CreateLinkedObject(*slide, slide->GetObject(1), 4), EProgError);
}

TEST_F(SlideNodesTest, TemplateSlideRendersItsText) {
  auto* slide = AddNodeOf<TSlideNodeData>(project_, TVLNodeData::KindSlide);
  // The slide is drawn before and after a white 14-point text covering the whole 80 by 60 frame,
  // and more than 20 changed pixels show that the text was drawn.
  auto before = slide->CreateBitmap(false);
  auto text = TSlideNodeData::CreateLinkedObject(*slide, slide->GetObject(1), 1);
  text->SetText("Holiday");
  text->SetLeft(0);
  text->SetTop(0);
  text->SetWidth(80);
  text->SetHeight(60);
  text->FontColor = 0xFFFFFF;
  text->Font.Size = 14;
  text->FontToProps();
  slide->Objects().Add(std::move(text));
  auto after = slide->CreateBitmap(false);
  int changed = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 80; ++x) changed += Rgb(*before, x, y) != Rgb(*after, x, y);
  EXPECT_GT(changed, 20);
}

TEST_F(SlideNodesTest, AudioNodeWritesOnlyWhatDiffers) {
  auto* audio = AddNodeOf<TAudioNode>(project_, TVLNodeData::KindAudio);
  // The audio node has no parent property list, so its start values are its own.
  EXPECT_EQ(audio->Props->ParentList, nullptr);
  EXPECT_EQ(audio->GetVolume(), 100);
  EXPECT_TRUE(audio->GetFadeOutPreviousOn());
  EXPECT_TRUE(audio->GetHideInMenu());
  // Setting each value to the one it already holds still leaves Volume, FadeOutPreviousOn,
  // HideInMenu and the unset SecondChannelSelected out of the saved section.
  audio->Props->ValueByName("HideInMenu")->SetBool(true);
  audio->Props->ValueByName("Volume")->SetInt(100);
  audio->Props->ValueByName("FadeOutPreviousOn")->SetBool(true);
  TFastMemIniFile ini("");
  audio->SaveToIni(ini, 0);
  for (const char* key : {"Volume", "SecondChannelSelected", "FadeOutPreviousOn", "HideInMenu"})
    EXPECT_FALSE(ini.ValueExists("Nodes0", key)) << key;

  // Once the values differ from their start values, a Volume of 40 and the second channel are
  // written.
  audio->SetSecondChannelSelected(true);
  audio->Props->ValueByName("Volume")->SetInt(40);
  TFastMemIniFile changed("");
  audio->SaveToIni(changed, 0);
  EXPECT_EQ(changed.ReadInteger("Nodes0", "Volume", 0), 40);
  EXPECT_TRUE(changed.ReadBool("Nodes0", "SecondChannelSelected", false));
}

}  // namespace
