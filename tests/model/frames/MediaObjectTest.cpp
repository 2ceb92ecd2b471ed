/*
 * Checks media and image objects placed on a TestFrame: how a source is fitted and scaled into its
 * box, where the layout rectangle sits, and how SetLevel draws an object onto a frame bitmap with
 * keying, transparency, solid fill and tiling. Further tests cover loading old wipe numbers,
 * autosize against anchors, transitions and file names. Most cases add an object with
 * AddPicture(parent, left, top, width, height, colour, source width, source height), set its
 * properties, then call SetLevel(2, &bitmap) to draw it.
 */
#include "model/MediaObject_VL.h"

#include <gtest/gtest.h>

#include "TestFrame.h"
#include "model/transitions/Wipes_Prj.h"
#include "pool/FastIniFile.h"

namespace vl::test {
namespace {

constexpr Color32 kBlack = 0xFF000000u;
constexpr Color32 kRed = 0xFFFF0000u;
constexpr Color32 kGreen = 0xFF00FF00u;
constexpr Color32 kWhite = 0xFFFFFFFFu;

// FitSize scales by the smaller of the two box-to-source ratios, only in the directions the flags
// allow: 400x300 in 200x200 takes min(0.5, 0.67) = 0.5 and gives 200x150, and 300x100 in 200x400
// takes 2/3 and gives 200x66.67, rounded to 67.
TEST(MediaObjectTest, FitsTheSourceByTheTwoFlags) {
  struct Case {
    int sw, sh, w, h;
    bool shrink, enlarge;
    Point expected;
  };
  const Case cases[] = {
      {400, 300, 200, 200, true, false, {200, 150}},
      {100, 50, 300, 400, false, true, {300, 150}},
      {100, 50, 300, 400, true, false, {100, 50}},
      {300, 100, 200, 400, true, true, {200, 67}},  // 66.67 rounded
      {400, 300, 200, 200, false, false, {400, 300}},
      {100, 50, 300, 40, false, true, {100, 50}},  // enlarging needs room both ways
  };
  TestFrame frame;
  for (const Case& c : cases) {
    auto* o = frame.AddPicture(nullptr, 0, 0, c.w, c.h, kRed, c.sw, c.sh);
    o->SetShrinkToFit(c.shrink);
    o->SetEnlargeToFit(c.enlarge);
    EXPECT_EQ(o->FitSize(), c.expected) << c.sw << "x" << c.sh << " in " << c.w << "x" << c.h;
  }
}

// ScaledBitmap returns the resampled source, so its own size is checked: 6000x4000 in 1280x1024
// takes min(0.2133, 0.256) = 0.2133 and keeps the limiting side at exactly 1280, while 3x1000 in
// 2x10 takes 0.01, so the width rounds to nothing and both sides come out 0.
TEST(MediaObjectTest, TheScaledPictureFillsItsLayoutRectangle) {
  struct Case {
    int sw, sh, w, h;
    bool enlarge;
    Point expected;
  };
  const Case cases[] = {
      {6000, 4000, 1280, 1024, false, {1280, 853}},  // 853.33; worked out again from 853 it was 1279
      {1500, 1000, 320, 256, false, {320, 213}},
      {1001, 667, 640, 480, false, {640, 426}},   // odd sides, 426.45
      {333, 777, 100, 100, false, {43, 100}},     // the height limits, 42.86
      {4000, 3000, 800, 600, false, {800, 600}},  // exact ratio
      {1000, 1000, 333, 500, false, {333, 333}},
      {640, 480, 640, 480, false, {640, 480}},  // exactly the box: the source itself
      {300, 200, 800, 600, false, {300, 200}},  // small pictures are not enlarged
      {100, 50, 300, 400, true, {300, 150}},
      {3, 1000, 2, 10, false, {0, 0}},  // no pixel left across
  };
  TestFrame frame;
  for (const Case& c : cases) {
    auto* o = frame.AddPicture(nullptr, 0, 0, c.w, c.h, kRed, c.sw, c.sh);
    o->SetShrinkToFit(true);
    o->SetEnlargeToFit(c.enlarge);
    const Bitmap32 scaled = o->ScaledBitmap();
    EXPECT_EQ((Point{scaled.Width(), scaled.Height()}), c.expected)
        << c.sw << "x" << c.sh << " in " << c.w << "x" << c.h;
  }
}

// ScaledToLayoutSize applies the smaller ratio with no flags, so it enlarges as well as shrinks,
// and a source with no width gives 0x0.
TEST(MediaObjectTest, ARectangleThatIsNoFitScalesByTheSmallerRatio) {
  struct Case {
    int sw, sh, w, h;
    Point expected;
  };
  const Case cases[] = {
      {400, 300, 200, 200, {200, 150}}, {6000, 4000, 1280, 1024, {1280, 853}},
      {333, 777, 200, 100, {43, 100}},  {100, 50, 300, 400, {300, 150}},
      {0, 50, 300, 400, {0, 0}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScaledToLayoutSize(c.sw, c.sh, c.w, c.h), c.expected)
        << c.sw << "x" << c.sh << " in " << c.w << "x" << c.h;
}

// The fitted 200x150 sits in the 200x200 object: vertical 1 moves it down half the 50 spare rows,
// to 25, and 2 the full 50; vertical 7 places it as 0 does, and horizontal 1 changes nothing
// because the width already fills the object.
TEST(MediaObjectTest, LayoutRectFollowsTheAlignment) {
  TestFrame frame;
  auto* o = frame.AddPicture(nullptr, 0, 0, 200, 200, kRed, 400, 300);
  struct Case {
    int vert, horz;
    Rect expected;
  };
  const Case cases[] = {{0, 0, {0, 0, 200, 150}},
                        {1, 0, {0, 25, 200, 175}},
                        {2, 0, {0, 50, 200, 200}},
                        {7, 1, {0, 0, 200, 150}}};
  for (const Case& c : cases) {
    o->SetVertAlign(c.vert);
    o->SetHorzAlign(c.horz);
    EXPECT_EQ(o->GetLayoutRect(), c.expected) << c.vert << "," << c.horz;
  }
}

// The picture lies at (10, 10) in the box, which lies at (20, 20) in the background, so it covers
// frame pixels 30 to 39 each way.
TEST(MediaObjectTest, RendersAtItsFramePositionWhateverTheDepth) {
  TestFrame frame;
  auto* background = frame.AddPicture(nullptr, 0, 0, 100, 100, kWhite, 100, 100);
  background->SetIsBackground(true);
  TVLObject* box = frame.Add(0, background, 20, 20, 60, 60);
  auto* picture = frame.AddPicture(box, 10, 10, 10, 10, kRed, 10, 10);
  Bitmap32 bitmap(100, 100, kBlack);
  PrepareFrameObjects(frame.objects, &bitmap, 2);
  EXPECT_EQ(picture->Level, 2);
  EXPECT_EQ(bitmap.Pixel(30, 30), kRed);
  EXPECT_EQ(bitmap.Pixel(39, 39), kRed);
  EXPECT_EQ(bitmap.Pixel(40, 40), kWhite);
  EXPECT_EQ(bitmap.Pixel(10, 10), kWhite);
}

TEST(MediaObjectTest, KeyColourTransparencyAndSolidMixOverTheFrame) {
  TestFrame frame;
  Bitmap32 bitmap(40, 20, kWhite);
  // Keyed: a red picture with a green hole in the middle shows the frame through the hole.
  auto* keyed = frame.AddPicture(nullptr, 0, 0, 20, 20, kRed, 20, 20);
  Bitmap32 holed(20, 20, kRed);
  holed.FillRect({5, 5, 15, 15}, kGreen);
  keyed->SetSourceCopy(holed);
  keyed->SetTransparent(true);
  keyed->SetTransparentColor(0x00FF00);
  keyed->SetLevel(2, &bitmap);
  EXPECT_EQ(bitmap.Pixel(10, 10), kWhite);
  EXPECT_EQ(bitmap.Pixel(1, 1), kRed);

  // Half see-through over white: every channel halfway.
  auto* half = frame.AddPicture(nullptr, 20, 0, 20, 20, kBlack, 20, 20);
  half->SetTransparency(50);
  half->SetLevel(2, &bitmap);
  // Black at 50% over white gives 255 x 0.5 = 127.5 per channel, which the blend rounds to 128.
  EXPECT_EQ(bitmap.Pixel(30, 10), Color32FromARGB(255, 128, 128, 128));

  // Fully see-through: the frame's own pixels.
  Bitmap32 before = bitmap;
  auto* invisible = frame.AddPicture(nullptr, 0, 0, 40, 20, kBlack, 40, 20);
  invisible->SetTransparency(100);
  invisible->SetLevel(2, &bitmap);
  EXPECT_EQ(bitmap, before);

  // Solid: the rest of the object in the background colour, the picture at its alignment.
  auto* solid = frame.AddPicture(nullptr, 0, 0, 40, 20, kRed, 10, 10);
  solid->SetSolid(true);
  solid->SetBkgColor(0xFF0000);  // blue
  solid->SetHorzAlign(2);
  solid->SetLevel(2, &bitmap);
  // The colour set as 0xFF0000 reads back as pixel 0xFF0000FF, so the stored colour keeps red in
  // its low byte; the 10x10 picture, aligned with HorzAlign 2, covers x 30 to 39.
  EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(bitmap.Pixel(35, 5), kRed);
}

// The tile starts at the layout rectangle's left edge, x 10, and repeats both ways across the
// 30-wide object, so copies begin at 0, 10 and 20.
TEST(MediaObjectTest, TilesFromTheLayoutCorner) {
  TestFrame frame;
  Bitmap32 bitmap(30, 10, kBlack);
  Bitmap32 tile(10, 10, kRed);
  tile.FillRect({0, 0, 1, 10}, kGreen);  // a green left edge marks each copy
  auto* o = frame.AddPicture(nullptr, 0, 0, 30, 10, kRed, 10, 10);
  o->SetSourceCopy(tile);
  o->SetTile(true);
  o->SetHorzAlign(1);  // layout rectangle at x 10
  o->SetLevel(2, &bitmap);
  for (int x : {0, 10, 20}) EXPECT_EQ(bitmap.Pixel(x, 5), kGreen) << x;
  EXPECT_EQ(bitmap.Pixel(5, 5), kRed);
}

// Version 2 stores the wipe as one number that loading splits into a group and an index (0 gives
// group 0, index 2; 9 gives group 1, index 0); version 3 keeps the stored number as the index in
// group 0.
TEST(MediaObjectTest, OldProjectsConvertTheTransitionNumbers) {
  struct Case {
    int version, stored;
    int group, index;
  };
  const Case cases[] = {{2, 0, 0, 2}, {2, 1, 1, 3}, {2, 9, 1, 0}, {2, 42, 1, 42}, {3, 1, 0, 1}};
  for (const Case& c : cases) {
    TestFrame frame;
    frame.hasProject = true;
    frame.version = c.version;
    TFastMemIniFile ini("");
    ini.SetText("[Nodes0 Object0]\nType=3\nWidth=10\nHeight=10\nWipeIdx=" + std::to_string(c.stored) + "\n");
    auto o = TVLObject::CreateMediaObjectType(3, &frame);
    o->LoadFromIni(ini, 0, 0);
    auto* media = static_cast<TVLMediaObject*>(o.get());
    EXPECT_EQ(media->GetWipeGroupIdx(), c.group) << c.version << "/" << c.stored;
    EXPECT_EQ(media->GetWipeIdx(), c.index) << c.version << "/" << c.stored;
  }
}

// Anchoring both left and right to root makes horizontal autosize give way while vertical stays,
// so AutoSizeAll sets only the height, to the source's 40, and leaves the width at 10.
TEST(MediaObjectTest, AutoSizeYieldsToOpposingAnchors) {
  TestFrame frame;
  TVLObject* root = frame.Add(0, nullptr, 0, 0, 800, 600);
  auto* o = frame.AddPicture(root, 0, 0, 10, 10, kRed, 50, 40);
  o->SetVertAutoSize(true);
  o->SetHorzAutoSize(true);
  o->SetLeftAnchor(root, false);
  o->SetRightAnchor(root, false);
  EXPECT_TRUE(o->EffectiveVertAutoSize());
  EXPECT_FALSE(o->EffectiveHorzAutoSize());
  frame.objects.AutoSizeAll();
  EXPECT_EQ(o->Height(), 40);
  EXPECT_EQ(o->Width(), 10);
}

TEST(MediaObjectTest, AnEmptyPictureNeverShows) {
  TestFrame frame;
  auto* o = frame.AddPicture(nullptr, 0, 0, 10, 10, kRed, 0, 0);
  o->Hide();
  o->SetIsBackground(true);  // rendered without a frame bitmap
  o->SetLevel(2, nullptr);
  o->ShowObject(false, false);
  EXPECT_FALSE(o->Visible());
}

// Records which transition each object came in with.
class RecordingPlayer : public ObjectTransitionPlayer {
 public:
  // Reads the id the wipe catalogue last chose and shows the object itself; returning true, which
  // the caller takes as an abort, happens only on the first call and only with abortFirst set.
  bool Play(TWipeTransition&, TVLObject& object, const Rect&) override {
    ids.push_back(TWipeUtils::LastWipeId);
    object.Show();
    return abortFirst && ids.size() == 1;
  }
  std::vector<int> ids;
  bool abortFirst = false;
};

// Once the first transition aborts, TransitionAborted stays set and the second object plays
// ChooseWipeId(0, 2, false) instead of its own group 1, index 5.
TEST(MediaObjectTest, AnAbortedTransitionMakesTheRestUseTheDefaultWipe) {
  TestFrame frame;
  Bitmap32 bitmap(100, 100, kBlack);
  auto* first = frame.AddPicture(nullptr, 0, 0, 50, 50, kRed, 50, 50);
  auto* second = frame.AddPicture(nullptr, 50, 50, 50, 50, kRed, 50, 50);
  for (auto* o : {first, second}) {
    o->SetWipeGroupIdx(1);
    o->SetWipeIdx(5);
    o->SetLevel(2, &bitmap);
    o->Hide();
  }
  RecordingPlayer player;
  player.abortFirst = true;
  TVLMediaObject::TransitionPlayer = &player;
  // The flag is not per object, so it is cleared before the first ShowObject.
  TransitionAborted = false;
  first->ShowObject(false, true);
  second->ShowObject(false, true);
  // The static player is cleared before the local RecordingPlayer is destroyed, so no later object
  // plays through a dangling pointer.
  TVLMediaObject::TransitionPlayer = nullptr;
  ASSERT_EQ(player.ids.size(), 2u);
  EXPECT_TRUE(TransitionAborted);
  EXPECT_EQ(player.ids[0], TWipeUtils::ChooseWipeId(1, 5, false));
  EXPECT_EQ(player.ids[1], TWipeUtils::ChooseWipeId(0, 2, false));
  EXPECT_TRUE(second->Visible());
}

// Saving writes a file in the project folder as its bare name while the object keeps the full
// path; a bare name resolves against the folder, and backslashes become forward slashes.
TEST(MediaObjectTest, ImageObjectsLoadFilesAndWriteBareNamesInTheProjectFolder) {
  TestFrame frame;
  frame.hasProject = true;
  frame.folder = "/shows/";
  auto* o = frame.Add<TVLImageObject>(3, nullptr, 0, 0, 10, 10);
  EXPECT_EQ(o->DisplayName(), "-No File Specified-");
  o->SetNormPict_FileName("/shows/beach.jpg");
  TFastMemIniFile ini("");
  o->SaveToIni(ini, 0, 0);
  EXPECT_EQ(DecodePropString(ini.ReadString("Nodes0 Object0", "NormPictPathName", "?")), "beach.jpg");
  EXPECT_EQ(o->GetNormPict_FileName(), "/shows/beach.jpg");
  o->SetNormPict_FileName("beach.jpg");
  EXPECT_EQ(o->ResolvedFileName(), "/shows/beach.jpg");
  o->SetNormPict_FileName("C:\\pics\\x.bmp");
  EXPECT_EQ(o->ResolvedFileName(), "C:/pics/x.bmp");

  // A file that cannot be read gives the error picture, not an exception.
  o->SetNormPict_FileName("/nonexistent/picture.png");
  o->SetLevel(1, nullptr);
  ASSERT_NE(o->Source, nullptr);
  EXPECT_FALSE(o->Source->Empty());
}

}  // namespace
}  // namespace vl::test
