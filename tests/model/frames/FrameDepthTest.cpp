// Objects nested as deep as a frame can hold them (one inside the other, as many as a frame reads): the
// frame renders every object at its place, cut to its parents, with one step per object where a walk to
// the top for each object and each of its parents took minutes.
#include <QImage>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "TestFrame.h"
#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjDataSaved_Prj.h"

namespace vl::test {
namespace {

constexpr Color32 kRed = 0xFFFF0000u;
constexpr Color32 kBlue = 0xFF0000FFu;

// Node 0 of the project file rendered as the editor renders a slide, asking nothing on the way.
QImage Rendered(const std::filesystem::path& file) {
  ScopedScriptedDialogs dialogs;
  TPrjDataSaved project;
  project.LoadFromIniFile(file.string(), true);
  project.FileName = file.string();
  EXPECT_TRUE(dialogs->MessageTexts().empty()) << dialogs->MessageTexts().front();
  auto* node = dynamic_cast<TImageNodeData*>(project.GetItem(0));
  if (!node) {
    ADD_FAILURE() << "node 0 has no picture";
    return {};
  }
  return node->CreateBitmap(false)->ToQImage().convertToFormat(QImage::Format_RGB32);
}

// Three objects, each inside the one before and sticking out of it, over the background: the picture
// is the one the frame gave before its objects' places were kept.
TEST(FrameDepthTest, ThreeNestedObjectsRenderAsBefore) {
  const QImage golden(QString::fromStdString((DataDir() / "nesteddepth" / "Nested3.png").string()));
  ASSERT_FALSE(golden.isNull());
  const QImage picture = Rendered(DataDir() / "nesteddepth" / "Nested3.VLP");
  ASSERT_EQ(picture.size(), golden.size());
  EXPECT_TRUE(picture == golden.convertToFormat(QImage::Format_RGB32));
}

// A frame of 10,000 objects, each inside the one before; all but two draw nothing. Each 1000th steps one
// pixel right and down, so object 5000 (blue) lies at (5, 5) and object 9999 (red) at (9, 9), both as
// large as the 32x32 frame and cut to it.
std::string ChainProject() {
  constexpr int kCount = 10000;
  std::string text =
      "[Nodes]\r\nCount=1\r\n\r\n[Nodes0]\r\nKind=10\r\nObjectCount=" + std::to_string(kCount) +
      "\r\n\r\n[Nodes0 Object0]\r\nType=3\r\nWidth=32\r\nHeight=32\r\nSolid=1\r\nIsBackground=1\r\n\r\n";
  for (int i = 1; i < kCount; ++i) {
    const bool drawn = i == 5000 || i == 9999;
    const char* step = i % 1000 == 0 ? "1" : "0";
    text += "[Nodes0 Object" + std::to_string(i) + "]\r\nType=" + (drawn ? "3" : "0") + "\r\nLeft=" + step +
            "\r\nTop=" + step + "\r\nWidth=32\r\nHeight=32\r\nParentIdx=" + std::to_string(i - 1) + "\r\n";
    if (drawn) text += std::string("Solid=1\r\nBkgColor=") + (i == 9999 ? "255" : "16711680") + "\r\n";
    text += "\r\n";
  }
  return text + "[Settings]\r\nVersion=3\r\nInheritFrameSize=0\r\nFrameWidth=32\r\nFrameHeight=32\r\n";
}

TEST(FrameDepthTest, AChainOfTenThousandFromAFileRendersItsDeepestAtItsPlace) {
  const std::filesystem::path file = MakeTempDir("depth") / "Chain.VLP";
  WriteFileBytes(file, ChainProject());
  const std::uint64_t before = Control::PlacementSteps();
  const QImage picture = Rendered(file);
  // Each object's place is worked out a few times (read, laid out, rendered), never once per ancestor.
  EXPECT_LT(Control::PlacementSteps() - before, 10u * 10000u);
  ASSERT_EQ(picture.size(), QSize(32, 32));
  auto at = [&](int x, int y) { return static_cast<Color32>(picture.pixel(x, y)) | 0xFF000000u; };
  EXPECT_EQ(at(4, 4), 0xFF000000u);  // the background
  EXPECT_EQ(at(5, 5), kBlue);
  EXPECT_EQ(at(8, 31), kBlue);
  EXPECT_EQ(at(9, 9), kRed);
  EXPECT_EQ(at(31, 31), kRed);
  EXPECT_EQ(at(31, 8), kBlue);
}

// The frame's own pass over its objects (hide, load, render and paint each in order), counted in places
// worked out: twice the depth, twice the work.
TEST(FrameDepthTest, PreparingTwiceAsDeepAFrameTakesTwiceTheWork) {
  auto work = [](int depth) {
    const std::uint64_t before = Control::PlacementSteps();
    TestFrame frame;
    TVLObject* parent = frame.Add(TVLObject::TypeSimple, nullptr, 0, 0, 64, 64);
    for (int d = 1; d <= depth; ++d) {
      const int step = d % 100 == 0 ? 1 : 0;
      parent = frame.AddPicture(parent, step, step, 64, 64, d % 2 ? kRed : kBlue, 64, 64);
    }
    Bitmap32 picture(64, 64, 0xFF000000u);
    frame.Prepare(picture, 2);
    const int at = depth / 100;
    EXPECT_EQ(picture.Pixel(at, at), depth % 2 ? kRed : kBlue);
    EXPECT_EQ(picture.Pixel(at - 1, at - 1), depth % 2 ? kBlue : kRed);
    frame.Unprepare();
    return static_cast<double>(Control::PlacementSteps() - before);
  };
  const double small = work(1000), large = work(2000);
  EXPECT_GT(large / small, 1.8);
  EXPECT_LT(large / small, 2.2);
}

// The frame editor outlines each object below the selected one with a pen as wide as the levels below it
// and a colour for the first four: a chain as deep as a frame holds is outlined too.
TEST(FrameDepthTest, OutlinesBelowTheSelectedObjectFollowTheLevelsBelowEachObject) {
  struct Outlines {
    Outlines() { ShowObjectOutlines = true; }
    ~Outlines() {
      ShowObjectOutlines = false;
      DesignSelectedObject = nullptr;
    }
  } outlines;
  auto paint = [](int depth) {
    TestFrame frame;
    Control host;
    host.SetBounds(0, 0, 64, 64);
    TVLObject* top = frame.Add(TVLObject::TypeSimple, nullptr, 0, 0, 64, 64);
    TVLObject* parent = top;
    for (int d = 1; d <= depth; ++d)
      parent = frame.Add(TVLObject::TypeSimple, parent, d == 1 ? 8 : 0, 0, 40, 40);
    frame.AttachToControl(&host);
    DesignSelectedObject = top;
    Bitmap32 picture(64, 64, 0xFFFFFFFFu);
    host.PaintTree(picture, {0, 0}, picture.BoundsRect());
    DesignSelectedObject = nullptr;
    frame.AttachToControl(nullptr);
    return picture;
  };
  // Three below the selected one: the first has two levels below it (a pen of 3 in the third colour,
  // from its second pixel), the rest lie over it from the same corner.
  const Bitmap32 three = paint(3);
  EXPECT_EQ(three.Pixel(0, 0), 0xFFFFFFFFu);    // the selected object has no outline
  EXPECT_EQ(three.Pixel(8, 20), 0xFF404040u);   // the last, pen 1 from its corner
  EXPECT_EQ(three.Pixel(9, 20), 0xFF808080u);   // the middle one, pen 2 from its second pixel
  EXPECT_EQ(three.Pixel(11, 20), 0xFF80C480u);  // the first, pen 3
  EXPECT_EQ(three.Pixel(12, 20), 0xFFFFFFFFu);
  // 9,999 below it: the last four are outlined as the last of any chain; every level above them is blue,
  // its pen no wider than its object.
  const Bitmap32 deep = paint(9999);
  EXPECT_EQ(deep.Pixel(8, 20), 0xFF404040u);
  EXPECT_EQ(deep.Pixel(12, 20), 0xFF80C4C4u);
  EXPECT_EQ(deep.Pixel(13, 20), 0xFF0000FFu);
  EXPECT_EQ(deep.Pixel(40, 30), 0xFF0000FFu);
}

}  // namespace
}  // namespace vl::test
