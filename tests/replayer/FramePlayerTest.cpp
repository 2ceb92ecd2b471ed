/*
 * Tests the frame player and the size arithmetic its preparation uses: the resample steps that
 * shrink, enlarge or scale a picture, fitting a picture slide's frame to the screen, and the
 * preparation on a worker with its clean-up. It also covers transition tables worked out ahead,
 * turned photos, and when a running frame counts as finished. The preparation tests load a show
 * written to a temp folder and install a ReplayerPictureSource, restoring the previous one
 * afterwards. They give the player a TShowPlayerContext with a screen size, SyncChannel and
 * project. FrameTiming drives IsFinished and Run from a virtual clock.
 */
#include "replayer/players/FramePlayer_VLV.h"

#include <gtest/gtest.h>

#include <memory>

#include "JpegFixtures.h"
#include "ScriptedDialogService.h"
#include "ShowFixtures.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjData_Prj.h"
#include "model/PropValue.h"
#include "model/VLObject_VL.h"
#include "model/transitions/WipeGroups_Prj.h"
#include "model/transitions/Wipes_Prj.h"
#include "platform/effects/MaskedEffect.h"
#include "platform/widgets/Synchronize.h"
#include "replayer/LoadGfx_VL.h"
#include "replayer/StartUp_VLV.h"
#include "replayer/div/ShowClock.h"

namespace {

using vl::ResampleFilter;
using vl::ResampleStep;
using namespace vl::test;

TEST(PrepareSizesTest, ShrinkingAPictureToItsObject) {
  struct Case {
    const char* name;
    int w, h, W, H;
    std::vector<ResampleStep> expected;
  };
  // A picture no larger than its object gets no steps. 6000 x 4000 into 1920 x 1080 is bound by
  // the height ratio of about 3.7: a nearest halving to 3000 x 2000, then linear to 1620 x 1080.
  // 1000 x 10 into 100 x 100 is divided by 9 to 111 x 1, the height kept at one pixel rather than
  // dropping to zero.
  const Case cases[] = {
      {"fits exactly", 800, 600, 800, 600, {}},
      {"smaller", 400, 300, 800, 600, {}},
      {"twice the size: no pre-reduction (k = 1)",
       1600,
       1200,
       800,
       600,
       {{800, 600, ResampleFilter::Linear}}},
      {"24 megapixels for full HD: k = 2 first",
       6000,
       4000,
       1920,
       1080,
       {{3000, 2000, ResampleFilter::Nearest}, {1620, 1080, ResampleFilter::Linear}}},
      {"k = 4",
       8000,
       6000,
       1920,
       1080,
       {{2000, 1500, ResampleFilter::Nearest}, {1440, 1080, ResampleFilter::Linear}}},
      {"wider only", 1000, 300, 800, 600, {{800, 240, ResampleFilter::Linear}}},
      // 9 / (9 / 7) is 6.999... in floating point: the side a ratio came from must come back whole.
      {"exact ratio", 9, 3, 7, 7, {{7, 2, ResampleFilter::Linear}}},
      {"a thin picture keeps a pixel",
       1000,
       10,
       100,
       100,
       {{111, 1, ResampleFilter::Nearest}, {100, 1, ResampleFilter::Linear}}},
      {"object without area", 800, 600, 0, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vl::ShrinkSteps(c.w, c.h, c.W, c.H), c.expected);
  }
}

// How far the decoder itself may reduce a JPEG before the nearest-neighbour step: never below the
// size that step makes.
TEST(PrepareSizesTest, TheDecoderReducesNoFurtherThanThePreReduction) {
  struct Case {
    int w, h, W, H;
    int k, divisor;
  };
  // Row by row, a ratio of 2 gives no pre-reduction and divisor 1, 6000 x 4000 in 1920 x 1080
  // gives k = 2, and 8000 x 6000 in 800 x 600 gives k = 9. Every row's divisor is the largest of
  // 2, 4 or 8 not above k, or 1 when k is 0.
  const Case cases[] = {
      {800, 600, 800, 600, 0, 1},     {1600, 1200, 800, 600, 0, 1},   {6000, 4000, 1920, 1080, 2, 2},
      {1600, 1200, 400, 300, 3, 2},   {8000, 6000, 1920, 1080, 4, 4}, {8000, 6000, 800, 600, 9, 8},
      {20000, 100, 100, 100, 199, 8}, {800, 600, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.W) + "x" +
                 std::to_string(c.H));
    EXPECT_EQ(vl::ShrinkPreReduction(c.w, c.h, c.W, c.H), c.k);
    EXPECT_EQ(vl::DecodeDivisorFor(c.k), c.divisor);
  }
}

TEST(PrepareSizesTest, EnlargingAPictureToItsObject) {
  struct Case {
    const char* name;
    int w, h, W, H;
    std::vector<ResampleStep> expected;
  };
  // The smaller of the two ratios sets the scale, and once either side already fills its object no
  // step is made. In the truncated row 300 x 200 into 1000 x 1000 scales by 10/3, so 200 becomes
  // 666.67, cut to 666.
  const Case cases[] = {
      {"half size", 400, 300, 800, 600, {{800, 600, ResampleFilter::Linear}}},
      {"the smaller ratio wins", 400, 100, 800, 600, {{800, 200, ResampleFilter::Linear}}},
      {"one side already fills", 800, 300, 800, 600, {}},
      {"larger", 900, 700, 800, 600, {}},
      {"truncated", 300, 200, 1000, 1000, {{1000, 666, ResampleFilter::Linear}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vl::EnlargeSteps(c.w, c.h, c.W, c.H), c.expected);
  }
}

TEST(PrepareSizesTest, WhichFittingAPictureGets) {
  const vl::Ratio none{0, 1};
  const vl::Ratio half{3, 2};
  // Each row takes the picture's own shrink or enlarge fitting when it applies to its size, else
  // the frame's scale. 400 x 300 with only shrink set is not shrunk, so 3/2 gives 600 x 450. A
  // text takes the scale even with both fittings set.
  struct Case {
    const char* name;
    bool image, shrink, enlarge;
    int w, h;
    vl::Ratio scale;
    std::vector<ResampleStep> expected;
  };
  // Object 800 x 600 in every case.
  const Case cases[] = {
      {"shrink applies", true, true, true, 1600, 1200, half, {{800, 600, ResampleFilter::Linear}}},
      {"shrink does not apply, enlarge does",
       true,
       true,
       true,
       400,
       300,
       half,
       {{800, 600, ResampleFilter::Linear}}},
      {"neither applies: the frame's scale",
       true,
       true,
       false,
       400,
       300,
       half,
       {{600, 450, ResampleFilter::Linear}}},
      {"no own fitting: the frame's scale",
       true,
       false,
       false,
       1600,
       1200,
       half,
       {{2400, 1800, ResampleFilter::Linear}}},
      {"a text takes the frame's scale only",
       false,
       true,
       true,
       1600,
       1200,
       half,
       {{2400, 1800, ResampleFilter::Linear}}},
      {"no scale, nothing applies", true, false, false, 400, 300, none, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vl::PictureSteps(c.image, c.shrink, c.enlarge, c.w, c.h, 800, 600, c.scale), c.expected);
  }
}

TEST(PrepareSizesTest, StepsRunOnThePicture) {
  // A one-colour picture, so any pixel after the steps must keep that colour whatever filter ran.
  vl::Bitmap32 picture(6000, 4000, 0xFF336699u);
  const vl::Bitmap32 fitted = vl::ApplySteps(picture, vl::ShrinkSteps(6000, 4000, 1920, 1080));
  EXPECT_EQ(fitted.Width(), 1620);
  EXPECT_EQ(fitted.Height(), 1080);
  EXPECT_EQ(fitted.Pixel(800, 500), 0xFF336699u);
}

// Frames made from picture slides fit the screen; others stay.
TEST(FramePlayerTest, PictureSlideFramesFitTheScreen) {
  struct Case {
    const char* name;
    int frameW, frameH;
    bool wasImageSlide, shrink, enlarge;
    int expectW, expectH;
    double scaleFactor;
    // The background object afterwards.
    int bgW, bgH;
    // The text object placed at (10, 10, 200 x 40) afterwards.
    int textL, textT, textW, textH;
  };
  // 1600 x 1200 on 1024 x 768 shrinks by 0.64: the text at (10, 10, 200 x 40) becomes (6, 6, 128 x
  // 25), with 25.6 cut to 25. 2048 x 768 is bound by its width at 0.5, so the background is 1024 x
  // 384 while the frame takes the whole screen. 512 x 768 enlarges by the smaller ratio, 1,
  // leaving everything as it was.
  const Case cases[] = {
      {"larger: shrunk by the smaller ratio, truncated", 1600, 1200, true, true, false, 1024, 768, 0, 1024,
       768, 6, 6, 128, 25},
      {"wider only: the frame takes the screen", 2048, 768, true, true, false, 1024, 768, 0, 1024, 384, 5, 5,
       100, 20},
      {"equal: untouched, no scale", 1024, 768, true, true, true, 1024, 768, 0, 1024, 768, 10, 10, 200, 40},
      {"smaller: enlarged", 512, 384, true, false, true, 1024, 768, 2, 1024, 768, 20, 20, 400, 80},
      {"narrower only: tested, scale 1", 512, 768, true, false, true, 512, 768, 1, 512, 768, 10, 10, 200, 40},
      {"larger without ShrinkToFit", 1600, 1200, true, false, true, 1600, 1200, 0, 1600, 1200, 10, 10, 200,
       40},
      {"not a picture slide", 1600, 1200, false, true, true, 1600, 1200, 0, 1600, 1200, 10, 10, 200, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ShowSpec spec;
    spec.FrameWidth = c.frameW;
    spec.FrameHeight = c.frameH;
    spec.ShrinkToFit = c.shrink;
    spec.EnlargeToFit = c.enlarge;
    spec.Frames = {Frame("", "Hello", c.wasImageSlide)};
    TPrjData project;
    // Each case writes its own show so the frame's size and the project's fitting flags come from
    // the file.
    project.LoadFromIniFile(WriteShow(MakeTempDir("fit"), spec), true);
    auto* node = dynamic_cast<TFrameNodeData*>(project.GetItem(0));
    ASSERT_NE(node, nullptr);
    TShowPlayerContext context;
    context.ScreenWidth = 1024;
    context.ScreenHeight = 768;
    context.Project = &project;
    TFramePlayer player(node, 0, context);
    player.FitFrameToScreen();
    EXPECT_EQ(node->GetFrameWidth(), c.expectW);
    EXPECT_EQ(node->GetFrameHeight(), c.expectH);
    EXPECT_DOUBLE_EQ(player.ScaleFactor, c.scaleFactor);
    EXPECT_EQ(node->GetObject(0)->GetWidth(), c.bgW);
    EXPECT_EQ(node->GetObject(0)->GetHeight(), c.bgH);
    const TVLObject* text = node->GetObject(1);
    EXPECT_EQ(vl::Rect::FromSize(text->GetLeft(), text->GetTop(), text->GetWidth(), text->GetHeight()),
              vl::Rect::FromSize(c.textL, c.textT, c.textW, c.textH));
  }
}

// The whole preparation on its worker: the picture fitted to its object, the background centred on a
// frame-sized black picture with its children moved along; after the clean-up the same player prepares
// the same slide again.
TEST(FramePlayerTest, PreparesOnItsWorkerCentresTheBackgroundAndPreparesAgain) {
  ScopedScriptedDialogs dialogs;
  const auto folder = MakeTempDir("prepare");
  // A 1600 x 1200 picture for a 400 x 300 object on an 800 x 600 frame, so the preparation both
  // shrinks the picture and centres the background.
  WritePicture(folder / "big.jpg", 1600, 1200);
  ShowSpec spec;
  spec.FrameWidth = 800;
  spec.FrameHeight = 600;
  FrameSpec frame = Frame("big.jpg", "Hi");
  frame.ObjectWidth = 400;
  frame.ObjectHeight = 300;
  spec.Frames = {frame};
  const std::string file = WriteShow(folder, spec);
  vl::SetReplayerProjectFile(file);
  vl::ReplayerPictureSource source;
  // The previous picture source is restored after the block, once the project and player inside it
  // are gone.
  vl::ObjectPictureSource* previous = vl::InstallPictureSource(&source);
  {
    TPrjData project;
    project.LoadFromIniFile(file, true);
    auto* node = dynamic_cast<TFrameNodeData*>(project.GetItem(0));
    vl::SyncChannel sync;
    TShowPlayerContext context;
    context.ScreenWidth = 1024;
    context.ScreenHeight = 768;
    context.Sync = &sync;
    context.Project = &project;
    TFramePlayer player(node, 0, context);
    // Two rounds on the same player check that Cleanup leaves the node as loaded, so a second
    // preparation gives the same result.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      player.StartPrepare();
      // StartPrepare may already have finished when it returns, so either flag is accepted until
      // WaitUntilReady.
      EXPECT_TRUE(player.Preparing || player.Prepared);
      player.WaitUntilReady();
      ASSERT_TRUE(player.Prepared);
      EXPECT_FALSE(player.Preparing);
      auto* bg = dynamic_cast<TVLImageObject*>(node->GetObject(0));
      ASSERT_NE(bg->Source, nullptr);
      // 1600 x 1200 shrunk into 400 x 300: a nearest pre-reduction by 3 to 533 x 400, then linear by
      // 4 / 3.
      EXPECT_EQ(bg->Source->Width(), 399);
      EXPECT_EQ(bg->Source->Height(), 300);
      // The background now covers the 800 x 600 frame, with the 400 x 300 picture centred at ((800
      // - 400) / 2, (600 - 300) / 2) = (200, 150) on black.
      EXPECT_EQ(bg->BoundsRect(), vl::Rect::FromSize(0, 0, 800, 600));
      ASSERT_NE(bg->RenderedPicture, nullptr);
      EXPECT_EQ(bg->RenderedPicture->Width(), 800);
      EXPECT_EQ(bg->RenderedPicture->Height(), 600);
      EXPECT_EQ(bg->RenderedPicture->Pixel(100, 100) & 0xFFFFFFu, 0u);  // black around the picture
      EXPECT_NE(bg->RenderedPicture->Pixel(250, 200) & 0xFFFFFFu, 0u);  // the picture at (200, 150)
      // The text hangs below the background: moved by the same (200, 150).
      EXPECT_EQ(node->GetObject(1)->Left(), 210);
      EXPECT_EQ(node->GetObject(1)->Top(), 160);
      player.Cleanup();
      EXPECT_FALSE(player.Prepared);
      EXPECT_EQ(bg->Source, nullptr);
      // Back where they stood, so the next round shows the same slide.
      EXPECT_EQ(bg->BoundsRect(), vl::Rect::FromSize(0, 0, 400, 300));
      EXPECT_EQ(node->GetObject(1)->Left(), 10);
      EXPECT_EQ(node->GetObject(1)->Top(), 10);
    }
  }
  // With the project and player destroyed, no preparation thread may be left running.
  EXPECT_EQ(PrepareThreadCount().load(), 0);
  vl::InstallPictureSource(previous);
}

// The group-0 index of the first definition of an effect kind (group 0 lists every definition).
int AllTransitionsIndexOf(uint8_t kind) {
  // Returns -1 when group 0 has no definition of the kind; entries whose fixed id is not positive
  // or not found among the definitions are skipped.
  for (int i = 0; i < TWipeGroups::GetEntryCount(0); ++i) {
    const int id = TWipeUtils::FixedWipeId(0, i, true);
    const int def = id > 0 ? TWipeDefs::FindId(id) : -1;
    if (def >= 0 && TWipeDefs::GetWipeDef(def).EffectKind == kind) return i;
  }
  return -1;
}

// The tables of the transition the next slide starts with are worked out while the slide is prepared
// on its worker, for the frame's size and for the screen's; the transition's start then works out
// none, whichever of the two it runs over.
TEST(FramePlayerTest, PreparingASlideWorksOutItsTransitionsTablesAhead) {
  ScopedScriptedDialogs dialogs;
  const auto folder = MakeTempDir("warm");
  WritePicture(folder / "photo.jpg", 200, 150);
  // Sizes no other test uses, so nothing kept from before stands in for the preparation.
  const vl::Point frameSize{402, 302}, screenSize{1030, 770};
  ShowSpec spec;
  spec.FrameWidth = frameSize.X;
  spec.FrameHeight = frameSize.Y;
  spec.Frames = {Frame("photo.jpg")};
  const std::string file = WriteShow(folder, spec);
  vl::SetReplayerProjectFile(file);
  vl::ReplayerPictureSource source;
  vl::ObjectPictureSource* previous = vl::InstallPictureSource(&source);
  // The radial effect is set on the background below, so the prepared slide starts with it.
  const int radial = AllTransitionsIndexOf(wekRadial);
  ASSERT_GE(radial, 0);
  const TWipeDef def = TWipeDefs::GetWipeDef(TWipeDefs::FindId(TWipeUtils::FixedWipeId(0, radial, true)));
  {
    TPrjData project;
    project.LoadFromIniFile(file, true);
    auto* node = dynamic_cast<TFrameNodeData*>(project.GetItem(0));
    auto* bg = dynamic_cast<TVLImageObject*>(node->GetObject(0));
    // Group 0 lists every definition, so the index found above selects the radial wipe for the
    // background.
    bg->SetWipeGroupIdx(0);
    bg->SetWipeIdx(radial);
    vl::SyncChannel sync;
    TShowPlayerContext context;
    context.ScreenWidth = screenSize.X;
    context.ScreenHeight = screenSize.Y;
    context.Sync = &sync;
    context.Project = &project;
    TFramePlayer player(node, 0, context);
    player.StartPrepare();
    player.WaitUntilReady();
    ASSERT_TRUE(player.Prepared);
    for (const vl::Point size : {frameSize, screenSize}) {
      SCOPED_TRACE(std::to_string(size.X) + " x " + std::to_string(size.Y));
      const vl::Bitmap32 before(size.X, size.Y, 0xFF000000u), after(size.X, size.Y, 0xFFFFFFFFu);
      // The count of tables built is read before the effect is made; if DrawProgress at 0.05
      // raised it, the tables were not ready from the preparation.
      const std::uint64_t built = vl::MaskedEffect::TablesBuilt();
      std::unique_ptr<vl::TransitionEffect> effect = TWipeUtils::CreateEffect(def);
      effect->Prepare(before, after, before.BoundsRect());
      effect->DrawProgress(0.05);
      EXPECT_EQ(vl::MaskedEffect::TablesBuilt(), built) << "the transition's start worked out its tables";
      // Half way, part of the area shows the new picture and part the old one.
      effect->DrawProgress(0.5);
      // Counting white pixels half way shows the effect really drew both pictures, so an unchanged
      // counter does not come from an effect that drew nothing.
      std::int64_t white = 0;
      for (int y = 0; y < size.Y; ++y)
        for (int x = 0; x < size.X; ++x) white += effect->Canvas().Pixel(x, y) == 0xFFFFFFFFu ? 1 : 0;
      EXPECT_GT(white, 0);
      EXPECT_LT(white, std::int64_t{size.X} * size.Y);
    }
    player.Cleanup();
  }
  vl::InstallPictureSource(previous);
}

// A photo taken turned is prepared upright: its size from the header and the picture the decoder
// gives scaled down are both the turned ones, so the fitting fills its portrait object.
TEST(FramePlayerTest, PreparesATurnedPhotoUpright) {
  ScopedScriptedDialogs dialogs;
  const auto folder = MakeTempDir("turned");
  const vl::test::OrientationCase& quarterClockwise = vl::test::OrientationCases()[5];
  // The JPEG is 1600 x 1200 as stored, with an EXIF orientation tag, so upright it is 1200 x 1600
  // and fits the 300 x 400 portrait object.
  WriteFileBytes(folder / "turned.jpg",
                 WithExifOrientation(RgbJpeg(CornerMarkedPicture(1600, 1200)), quarterClockwise.Orientation));
  ShowSpec spec;
  spec.FrameWidth = 300;
  spec.FrameHeight = 400;
  FrameSpec frame = Frame("turned.jpg");
  frame.ObjectWidth = 300;
  frame.ObjectHeight = 400;
  spec.Frames = {frame};
  const std::string file = WriteShow(folder, spec);
  vl::SetReplayerProjectFile(file);
  vl::ReplayerPictureSource source;
  vl::ObjectPictureSource* previous = vl::InstallPictureSource(&source);
  {
    TPrjData project;
    project.LoadFromIniFile(file, true);
    vl::SyncChannel sync;
    TShowPlayerContext context;
    context.ScreenWidth = 1024;
    context.ScreenHeight = 768;
    context.Sync = &sync;
    context.Project = &project;
    TFramePlayer player(project.GetItem(0), 0, context);
    player.StartPrepare();
    player.WaitUntilReady();
    ASSERT_TRUE(player.Prepared);
    auto* bg = dynamic_cast<TVLImageObject*>(dynamic_cast<TFrameNodeData*>(project.GetItem(0))->GetObject(0));
    ASSERT_NE(bg->Source, nullptr);
    // Seen 1200 x 1600 shrunk into 300 x 400 as the unturned case above: 300 x 399.
    ExpectSeenUpright(*bg->Source, quarterClockwise, 399, 300, "prepared");
    player.Cleanup();
  }
  vl::InstallPictureSource(previous);
}

// A frame player on a virtual clock, with the controller and the audio channels it asks.
class FrameTiming : public ::testing::Test, protected VirtualShowRig {
 protected:
  FrameTiming() : VirtualShowRig(100000) {}
  void SetUp() override {
    ShowSpec spec;
    spec.Frames.resize(1);
    project.LoadFromIniFile(WriteShow(MakeTempDir("timing"), spec), true);
    context.Project = &project;
    player = std::make_unique<TFramePlayer>(project.GetItem(0), 0, context);
    // Marked prepared directly, without the worker, since these tests only look at Run and
    // IsFinished.
    player->SetPrepared(true);
  }
  void SetProjectBool(const char* name, bool value) { project.Settings->ValueByName(name)->SetBool(value); }

  // The show clock reads now on each call; the cast to 32 bits is what lets the wrap cases below
  // carry the counter past its top.
  vl::ScopedShowClock clock{[this] { return static_cast<uint32_t>(now); }};
  TPrjData project;
  std::unique_ptr<TFramePlayer> player;
};

TEST_F(FrameTiming, FinishesOnAClickOrWhenItsTimeIsUp) {
  struct Case {
    const char* name;
    bool useTimeOut = true;
    bool waitForNarration = false;
    bool secondUsed = false;
    bool mainBusy = false;
    bool mainQueued = false;
    bool secondBusy = false;
    bool inDialog = false;
    bool paused = false;
    bool forwardPending = false;
    bool useClicks = true;
    bool starting = false;
    uint32_t start = 100000;
    int64_t elapsed = 1000;
    bool expected = true;
  };
  // With this show a frame finishes 1000 ticks after StartTick: 1000 elapsed finishes and 999 does
  // not. In the wrap rows 0xFFFFFE00 + 1000 reads back as 488, and 488 - 0xFFFFFE00 in 32-bit
  // unsigned arithmetic is again 1000.
  const Case cases[] = {
      {.name = "time is up"},
      {.name = "a millisecond early", .elapsed = 999, .expected = false},
      {.name = "no time-out", .useTimeOut = false, .elapsed = 60000, .expected = false},
      {.name = "a click", .useTimeOut = false, .forwardPending = true, .elapsed = 0},
      {.name = "a click without clicks",
       .useTimeOut = false,
       .forwardPending = true,
       .useClicks = false,
       .expected = false},
      {.name = "never while a dialog is open", .inDialog = true, .elapsed = 600000, .expected = false},
      {.name = "paused", .paused = true, .elapsed = 60000, .expected = false},
      {.name = "paused, but a click", .paused = true, .forwardPending = true, .elapsed = 0},
      {.name = "waits for the narration on the main channel",
       .waitForNarration = true,
       .mainBusy = true,
       .expected = false},
      {.name = "waits for the main channel's queue",
       .waitForNarration = true,
       .mainQueued = true,
       .expected = false},
      {.name = "once the second channel was used it waits for that one only",
       .waitForNarration = true,
       .secondUsed = true,
       .mainBusy = true},
      {.name = "the second channel still plays",
       .waitForNarration = true,
       .secondUsed = true,
       .secondBusy = true,
       .expected = false},
      {.name = "busy channels do not matter without waiting", .mainBusy = true, .secondBusy = true},
      {.name = "not while audio is starting", .forwardPending = true, .starting = true, .expected = false},
      {.name = "across a wrap of the counter", .start = 0xFFFFFE00u, .elapsed = 1000},
      {.name = "across a wrap, early", .start = 0xFFFFFE00u, .elapsed = 999, .expected = false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    project.SetUseTimeOut(c.useTimeOut);
    SetProjectBool("WaitForNarration", c.waitForNarration);
    audio->SecondChannelUsed = c.secondUsed;
    audio->MainIdle = !c.mainBusy;
    audio->MainQueue.clear();
    if (c.mainQueued) audio->MainQueue.push_back("later.wav");
    audio->SecondIdle = !c.secondBusy;
    audio->MainStarting = c.starting;
    controller.InDialog = c.inDialog;
    controller.PauseChecked = c.paused;
    controller.UseClicks = c.useClicks;
    controller.PendingCommand = c.forwardPending ? TShowController::cmdForward : TShowController::cmdNone;
    player->StartTick = c.start;
    // now is 64-bit so start + elapsed can pass 2^32; the clock lambda folds it back.
    now = static_cast<int64_t>(c.start) + c.elapsed;
    EXPECT_EQ(player->IsFinished(), c.expected);
  }
}

// The time the frame's audio takes to start is added to the slide's time, whether or not the
// transition counts.
TEST_F(FrameTiming, AudioThatStartsSlowlyKeepsTheSlideLonger) {
  for (bool includeWipeTime : {false, true}) {
    SCOPED_TRACE(includeWipeTime ? "wipe time included" : "wipe time not included");
    SetProjectBool("IncludeWipeTime", includeWipeTime);
    // Audio taking 400 ms to start stretches the slide's 1000 ms to 1400: at 1399 after Run the
    // slide is still running, and at 1400 it is done.
    main.startMs = 400;
    audio->MainIdle = true;
    audio->QueueMain("music.wav", 100, true, true);
    const int64_t ranAt = now;
    player->Run();
    EXPECT_EQ(main.file, "music.wav");
    now = ranAt + 1399;
    EXPECT_FALSE(player->IsFinished());
    now = ranAt + 1400;
    EXPECT_TRUE(player->IsFinished());
    // The channel is stopped and set idle so the second round queues and starts the file afresh.
    main.Stop();
    audio->MainIdle = true;
  }
}

TEST_F(FrameTiming, RunMarksANewGroupOfAudioAndTurnsTransitionsBackOn) {
  audio->MainRanSinceFrame = true;
  audio->SecondRanSinceFrame = true;
  controller.SkipTransitions = true;
  int shown = 0;
  // Counts how many times Run asks the context to show the frame.
  context.ShowFrame = [&](TFrameNodeData&) { ++shown; };
  player->Run();
  EXPECT_EQ(shown, 1);
  EXPECT_FALSE(audio->MainRanSinceFrame);
  EXPECT_FALSE(audio->SecondRanSinceFrame);
  EXPECT_FALSE(controller.SkipTransitions);
  // With transitions unchecked the skip stays.
  controller.TransitionsChecked = false;
  controller.SkipTransitions = true;
  player->Run();
  EXPECT_TRUE(controller.SkipTransitions);
}

}  // namespace
