/*
 * Tests for the frame node model: what a new frame holds, how it paints its objects into a bitmap
 * at full size or scaled, how it is built from a picture node, and how it is copied, saved, read
 * back and restyled. Most tests go through the FrameNodeTest fixture, which sets up a saved
 * project whose frame the assertions expect to be 80 x 60. Objects are reached by index, with the
 * background at 0 and the border at 1, and pictures are added under the border. Tests that install
 * a model host or picture source put the previous one back before they end, so later tests see the
 * defaults.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "FramePlacementCases.h"
#include "NodeTestSupport.h"
#include "ScriptedDialogService.h"
#include "model/ElementStyles_Prj.h"
#include "model/FramePlacement.h"
#include "model/MediaObject_VL.h"
#include "model/ModelHost.h"
#include "model/VLObject_VL.h"
#include "pool/Exceptions.h"
#include "pool/FastIniFile.h"

using namespace vl::test;

namespace {

// Fixture whose project lives for one test, so the nodes each test adds never reach another test.
class FrameNodeTest : public ::testing::Test {
 protected:
  // Every fixture test expects an 80 x 60 frame and its 2 starting objects after this call, so it
  // must run before Frame() or AddPicture().
  void SetUp() override { SmallFrame(project_); }

  // Adds a frame node to the fixture's project under the given name and returns it; the project
  // owns the node.
  TFrameNodeData* Frame() { return AddNodeOf<TFrameNodeData>(project_, TVLNodeData::KindFrame, "Frame"); }

  // A picture object of one colour under parent at the bounds.
  TVLImageObject* AddPicture(TFrameNodeData& node, TVLObject* parent, vl::Rect r, vl::Color32 color) {
    // The cast result is used without a check, so an object type that does not give a
    // TVLImageObject would crash the helper rather than fail an assertion.
    auto* o = dynamic_cast<TVLImageObject*>(node.AddObject(TVLObject::TypeImage, parent));
    o->SetNormPict_FileName(WritePicture(r.Width(), r.Height(), color));
    o->SetLeft(r.Left);
    o->SetTop(r.Top);
    o->SetWidth(r.Width());
    o->SetHeight(r.Height());
    return o;
  }

  // Owns every node the test adds; the raw node and object pointers the tests hold stay valid only
  // while it lives.
  TPrjDataSaved project_;
};

// A new frame holds exactly 2 objects: a solid background covering the whole frame, and a border
// whose parent is that background.
TEST_F(FrameNodeTest, StartsWithBackgroundAndBorder) {
  TFrameNodeData* node = Frame();
  ASSERT_EQ(node->GetObjectCount(), 2);
  auto* background = dynamic_cast<TVLImageObject*>(node->GetObject(0));
  ASSERT_NE(background, nullptr);
  EXPECT_TRUE(background->GetIsBackground());
  EXPECT_TRUE(background->GetSolid());
  EXPECT_EQ(background->GetWidth(), 80);
  EXPECT_EQ(background->GetHeight(), 60);
  auto* border = dynamic_cast<TVLBorderObject*>(node->GetObject(1));
  ASSERT_NE(border, nullptr);
  EXPECT_EQ(border->Parent(), background);
  EXPECT_EQ(border->GetWidth(), 80);
  EXPECT_EQ(border->GetHeight(), 60);
  // Reading past the last object raises EAssertionFailed instead of returning null.
  EXPECT_THROW(node->GetObject(2), EAssertionFailed);
  // A node built directly with the settings, and never added to the project, starts unmodified.
  TFrameNodeData fresh(project_.Settings.get(), true);
  EXPECT_FALSE(fresh.IsModified());
}

// Green covers 10..30 and blue covers 20..40, so at 15,15 only green lies over the red background,
// and at 25,25 blue is on top of green.
TEST_F(FrameNodeTest, RendersItsObjectsInOrderUpToAnObject) {
  TFrameNodeData* node = Frame();
  dynamic_cast<TVLMediaObject*>(node->GetObject(0))->SetBkgColor(0x0000FF);  // red, stored as BGR
  TVLImageObject* green = AddPicture(*node, node->GetObject(1), {10, 10, 30, 30}, kGreen);
  AddPicture(*node, node->GetObject(1), {20, 20, 40, 40}, kBlue);

  // Rendering up to the green picture leaves that picture out, so 15,15 still shows the red
  // background.
  auto upToGreen = node->RenderToBitmap(false, green);
  ASSERT_EQ(upToGreen->Width(), 80);
  ASSERT_EQ(upToGreen->Height(), 60);
  EXPECT_EQ(Rgb(*upToGreen, 15, 15), kRed);

  auto all = node->CreateBitmap(false);
  EXPECT_EQ(Rgb(*all, 5, 5), kRed);
  EXPECT_EQ(Rgb(*all, 15, 15), kGreen);
  EXPECT_EQ(Rgb(*all, 25, 25), kBlue);  // later objects paint over earlier ones
  EXPECT_EQ(Rgb(*all, 50, 50), kRed);
  EXPECT_EQ(node->GetObject(0)->Level, 0);  // released after the picture was made

  // A negative frame width makes CreateBitmap return null instead of throwing.
  node->SetFrameWidth(-1);
  EXPECT_EQ(node->CreateBitmap(false), nullptr);
}

// Each case shrinks the picture only when it is too big, keeping its shape, and then centres it.
// For 160 x 40 the scale is 80/160 = 0.5, giving 80 x 20 with top (60-20)/2 = 20. For 20 x 120 the
// scale is 60/120 = 0.5, giving 10 x 60 with left (80-10)/2 = 35.
TEST_F(FrameNodeTest, MadeFromAPictureNodeFitsThePicture) {
  const struct {
    int width, height;
    vl::Rect shown;  // where the picture lands in the 80 x 60 frame
  } cases[] = {
      {40, 20, {20, 20, 60, 40}},  // smaller: centred, not enlarged
      {160, 40, {0, 20, 80, 40}},  // wider: shrunk to the width, centred vertically
      {20, 120, {35, 0, 45, 60}},  // taller: shrunk to the height
  };
  // Each case adds a new picture node to the shared project; the cases do not depend on one
  // another.
  for (const auto& c : cases) {
    auto* image = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage);
    image->SetMediaFilePath(WritePicture(c.width, c.height, kGreen));
    auto frame = TFrameNodeData::CreateFromImageNode(*image, project_.Settings.get(), &project_);
    EXPECT_EQ(frame->GetKind(), TVLNodeData::KindFrame);
    EXPECT_TRUE(frame->GetWasImageSlide());
    EXPECT_EQ(frame->GetMediaFilePath(), image->GetMediaFilePath());
    auto bitmap = frame->CreateBitmap(false);
    ASSERT_NE(bitmap, nullptr);
    // Sampling every 5 pixels checks that green appears inside the expected rect and nowhere else,
    // so both a shifted and a wrongly scaled picture fail.
    for (int y = 0; y < 60; y += 5)
      for (int x = 0; x < 80; x += 5)
        EXPECT_EQ(Rgb(*bitmap, x, y) == kGreen, c.shown.Contains({x, y}))
            << c.width << "x" << c.height << " at " << x << "," << y;
  }
}

// A caption appears only when the picture node has a non-empty signature and the project switch is
// on. The frame then holds 7 objects instead of 2, and the caption text follows the signature in
// both directions.
TEST_F(FrameNodeTest, CaptionOnlyWithSignatureAndProjectSwitch) {
  const struct {
    const char* signature;
    bool show;
    int objects;
  } cases[] = {{"", true, 2}, {"Beach", false, 2}, {"Beach", true, 7}};
  for (const auto& c : cases) {
    project_.SetShowTextInImageSlides(c.show);
    auto* image = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage, c.signature);
    auto frame = TFrameNodeData::CreateFromImageNode(*image, project_.Settings.get(), &project_);
    EXPECT_EQ(frame->GetObjectCount(), c.objects) << c.signature << c.show;
    TVLTextObject* caption = frame->FindCaptionObject();
    // FindCaptionObject finds a caption only in the 7-object case.
    EXPECT_EQ(caption != nullptr, c.objects == 7);
    if (!caption) continue;
    EXPECT_EQ(caption->GetText(), "Beach");
    // A new signature reaches the caption only through UpdateCaptionText; setting the signature
    // alone is not what is checked.
    frame->SetSignature("Hills");
    frame->UpdateCaptionText();
    EXPECT_EQ(caption->GetText(), "Hills");
    caption->SetText("Sea");
    EXPECT_EQ(frame->GetSignatureFromCaption(), "Sea");
  }
}

// Copies are compared by index, because each copied object is a new instance. Parents and the four
// anchors must point to the copy's own objects at the same positions.
TEST_F(FrameNodeTest, CopyKeepsParentsAndAnchors) {
  project_.SetShowTextInImageSlides(true);
  auto* image = AddNodeOf<TImageNodeData>(project_, TVLNodeData::KindImage, "Beach");
  auto frame = TFrameNodeData::CreateFromImageNode(*image, project_.Settings.get(), &project_);
  auto copy = TVLNodeData::CloneNode(*frame, project_.Settings.get(), &project_);
  auto* copied = dynamic_cast<TFrameNodeData*>(copy.get());
  ASSERT_EQ(copied->GetObjectCount(), frame->GetObjectCount());
  // Maps an object pointer to its position in the given node, so links in two different nodes can
  // be compared.
  auto indexIn = [](TFrameNodeData& node, const vl::Control* o) {
    return node.Objects().IndexOf(dynamic_cast<const TVLObject*>(o));
  };
  for (int i = 0; i < frame->GetObjectCount(); ++i) {
    TVLObject* a = frame->GetObject(i);
    TVLObject* b = copied->GetObject(i);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->ObjectType(), a->ObjectType());
    EXPECT_EQ(indexIn(*copied, b->Parent()), indexIn(*frame, a->Parent())) << i;
    EXPECT_EQ(indexIn(*copied, b->AnchorLeftObject), indexIn(*frame, a->AnchorLeftObject)) << i;
    EXPECT_EQ(indexIn(*copied, b->AnchorRightObject), indexIn(*frame, a->AnchorRightObject)) << i;
    EXPECT_EQ(indexIn(*copied, b->AnchorTopObject), indexIn(*frame, a->AnchorTopObject)) << i;
    EXPECT_EQ(indexIn(*copied, b->AnchorBottomObject), indexIn(*frame, a->AnchorBottomObject)) << i;
  }
  TVLTextObject* caption = copied->FindCaptionObject();
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetText(), "Beach");
  // Laid out again, the copy's caption sits between its own margins.
  copied->Layout();
  frame->Layout();
  EXPECT_EQ(caption->GetLeft(), frame->FindCaptionObject()->GetLeft());
  EXPECT_EQ(caption->GetWidth(), frame->FindCaptionObject()->GetWidth());
}

// Writes a count of 3 but only objects 0 and 2. Reading must then report one mismatch and keep the
// 2 objects it found.
TEST_F(FrameNodeTest, ReadingReportsMissingObjectsOnceAndKeepsTheRest) {
  TFrameNodeData* source = Frame();
  AddPicture(*source, source->GetObject(1), {1, 1, 5, 5}, kGreen);
  TFastMemIniFile ini("");
  source->SaveToIni(ini, 0);
  // Overwrites the count that SaveToIni wrote, so the stored count no longer matches the objects
  // written after it.
  ini.WriteInteger("Nodes0", "ObjectCount", 3);
  source->GetObject(0)->SaveToIni(ini, 0, 0);
  source->GetObject(2)->SaveToIni(ini, 0, 2);  // object 1 is lost

  auto* node = AddNodeOf<TFrameNodeData>(project_, TVLNodeData::KindFrame);
  ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  // The scripted dialog service records the message text and answers OK, so the read goes on after
  // the warning.
  node->LoadFromIni(ini, 0, false, -1);
  // Exactly one message must appear, even though objects are both missing and renumbered.
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_NE(dialogs->MessageTexts()[0].find(
                "There was not the same number of objects for slide 1 as recorded (3)."),
            std::string::npos)
      << dialogs->MessageTexts()[0];
  ASSERT_EQ(node->GetObjectCount(), 2);
  // The surviving picture, now at index 1, ends up with the background as its parent.
  EXPECT_EQ(node->GetObject(1)->Parent(), node->GetObject(0));

  // A node stored without objects has none, and says nothing.
  TFastMemIniFile bare("");
  // A section with a kind but no objects: loading into the same node clears its earlier objects
  // and media path and shows no dialog.
  bare.SetText("[Nodes0]\nKind=10\n");
  node->LoadFromIni(bare, 0, false, -1);
  EXPECT_EQ(node->GetObjectCount(), 0);
  EXPECT_EQ(node->GetMediaFilePath(), "");
}

// Image objects store node indices. Remapping replaces each index i with map[i], and sends to -1
// any index past the map's end and -1 itself.
TEST_F(FrameNodeTest, NodeReferencesFollowTheMap) {
  TFrameNodeData* node = Frame();
  std::vector<TVLImageObject*> links;
  for (int ref : {0, 2, 7, -1}) {
    links.push_back(dynamic_cast<TVLImageObject*>(node->AddObject(TVLObject::TypeImage, node->GetObject(1))));
    links.back()->SetNodeRefIdx(ref);
  }
  // With the map {1, 0, 5}: 0 becomes 1, 2 becomes 5, 7 is past the 3 entries and becomes -1, and
  // -1 stays -1.
  node->RemapNodeRefs({1, 0, 5});
  EXPECT_EQ(links[0]->GetNodeRefIdx(), 1);
  EXPECT_EQ(links[1]->GetNodeRefIdx(), 5);
  EXPECT_EQ(links[2]->GetNodeRefIdx(), -1);  // beyond the table: the node is gone
  EXPECT_EQ(links[3]->GetNodeRefIdx(), -1);
}

// A change to any object sets the node's modified flag, and SetModified(false) clears it again.
TEST_F(FrameNodeTest, ChangedObjectsMakeTheNodeModified) {
  TFrameNodeData* node = Frame();
  node->SetModified(false);
  EXPECT_FALSE(node->IsModified());
  node->GetObject(1)->SetLeft(3);
  EXPECT_TRUE(node->IsModified());
  node->SetModified(false);
  EXPECT_FALSE(node->IsModified());
}

// ---- element styles ----

class StyleHost : public vl::ModelHost {
 public:
  // The model asks the installed host for its default styles; this host returns its own set so the
  // test can fill it.
  TElementStyles* DefaultElementStyles() override { return &styles; }
  TElementStyles styles;
};

// Linked text objects take font and wipe settings from the host's style for their element kind.
// With no style set in reach, they keep what they stored. An object that does not inherit keeps
// its own font in both cases.
TEST_F(FrameNodeTest, StylesComeFromTheParentSetOrStayWithoutOne) {
  auto* slide = AddNodeOf<TSlideNodeData>(project_, TVLNodeData::KindSlide);
  // The last argument is the element kind; the headline uses kind 1 and the footer kind 3.
  auto linked = TSlideNodeData::CreateLinkedObject(*slide, slide->GetObject(1), 1);
  TVLTextObject* headline = linked.get();
  slide->Objects().Add(std::move(linked));
  auto own = TSlideNodeData::CreateLinkedObject(*slide, slide->GetObject(1), 3);
  // Turning off inheritance before FontToProps means the footer's own font is what gets stored.
  own->SetInheritsStyle(false);
  own->Font.Name = "Liberation Mono";
  own->FontToProps();
  TVLTextObject* footer = own.get();
  slide->Objects().Add(std::move(own));

  // No set above the node (the replayer): the stored fonts stay.
  slide->RefreshStyles();
  EXPECT_EQ(headline->Font.Name, "Arial");
  EXPECT_EQ(headline->Font.Size, 30);
  EXPECT_TRUE(headline->GetInheritsFontStyle());
  EXPECT_EQ(footer->Font.Name, "Liberation Mono");
  EXPECT_FALSE(footer->GetInheritsFontStyle());

  StyleHost host;
  for (int kind : {1, 2, 3}) {
    auto style = std::make_unique<TElementStyle>();
    style->ElementKind = static_cast<uint8_t>(kind);
    style->FontName = "Liberation Serif";
    // Each kind gets a different size (41, 42, 43), so the headline's 41 shows that the kind 1
    // style was the one chosen.
    style->FontSize = 40 + kind;
    style->FontColor = 0x00FF00;
    style->FontStyle.Italic = true;
    style->WipeIdx = 12;
    host.styles.SetStyle(kind, std::move(style));
  }
  // InstallModelHost returns the host it replaces; putting it back right after the refresh keeps
  // the stack-allocated host from outliving its install.
  vl::ModelHost* previous = vl::InstallModelHost(&host);
  slide->RefreshStyles();
  vl::InstallModelHost(previous);
  EXPECT_EQ(headline->Font.Name, "Liberation Serif");
  EXPECT_EQ(headline->Font.Size, 41);
  EXPECT_TRUE(headline->Font.Italic);
  EXPECT_EQ(headline->FontColor, 0x00FF00);
  EXPECT_EQ(headline->GetWipeIdx(), 12);
  EXPECT_TRUE(headline->GetInheritsFontStyle());
  EXPECT_EQ(footer->Font.Name, "Liberation Mono");  // its own style wins
  EXPECT_FALSE(footer->GetInheritsWipeInStyle());
}

// A frame drawn small from the start shows what the whole frame shows, shrunk: every kind of object
// at its scaled place (shrunk to fit and centred, tiled, keyed, see-through, text), within what two
// different ways of shrinking leave at the edges.
TEST_F(FrameNodeTest, DrawnAtAScaleItShowsTheWholeFrameShrunk) {
  // A 400 x 300 frame drawn at 0.25 gives 100 x 75. Every rect below is divided by 4 to find where
  // the spots should land.
  project_.SetFrameWidth(400);
  project_.SetFrameHeight(300);
  TFrameNodeData* node = Frame();
  dynamic_cast<TVLMediaObject*>(node->GetObject(0))->SetBkgColor(0x0000FF);  // red
  TVLObject* border = node->GetObject(1);
  // A 200 x 100 picture shrunk into a 120 x 120 box: 120 x 60, centred.
  auto* fitted = AddPicture(*node, border, {20, 20, 140, 140}, kGreen);
  fitted->SetNormPict_FileName(WritePicture(200, 100, kGreen, "wide.png"));
  fitted->SetShrinkToFit(true);
  fitted->SetVertAlign(1);
  // A 40 x 40 tile repeated over 120 x 80 lands at 50..80 by 5..25 when scaled, so both sampled
  // points fall on a tile.
  auto* tiled = AddPicture(*node, border, {200, 20, 320, 100}, kBlue);
  tiled->SetNormPict_FileName(WritePicture(40, 40, kBlue, "tile.png"));
  tiled->SetTile(true);
  // Keyed: its left half is the key colour and shows the red beneath.
  QImage halves(120, 80, QImage::Format_ARGB32);
  halves.fill(QColor(255, 0, 255));
  for (int y = 0; y < 80; ++y)
    for (int x = 60; x < 120; ++x) halves.setPixel(x, y, kBlue);
  const std::string halvesFile = (MakeTempDir("pictures") / "halves.png").string();
  ASSERT_TRUE(halves.save(QString::fromStdString(halvesFile)));
  // Scaled to 10..40 by 45..65; the key-coloured left half covers x 10..25, so 20,55 shows red and
  // 35,55 shows blue.
  auto* keyed = AddPicture(*node, border, {40, 180, 160, 260}, kBlue);
  keyed->SetNormPict_FileName(halvesFile);
  keyed->SetTransparent(true);
  keyed->SetTransparentColor(0xFF00FF);
  // White at 50 transparency over red, scaled to 60..90 by 40..70; 75,55 is the sample taken
  // below.
  auto* seeThrough = AddPicture(*node, border, {240, 160, 360, 280}, 0xFFFFFFFFu);
  seeThrough->SetTransparency(50);
  auto* text = dynamic_cast<TVLTextObject*>(node->AddObject(TVLObject::TypeText, border));
  text->SetText("Harbour");
  text->SetBounds(200, 120, 180, 30);

  // The full-size render is the reference; shrinking it with linear resampling gives the picture
  // the scaled draw is compared against.
  const std::unique_ptr<TInBitmap> whole = node->RenderToBitmap(true, nullptr);
  const vl::Bitmap32 expected = vl::Resized(*whole, 100, 75, vl::ResampleFilter::Linear);
  for (int i = 0; i < node->GetObjectCount(); ++i) ASSERT_EQ(node->GetObject(i)->Level, 0);
  // RenderScaled draws the objects at the smaller size directly, so its edges differ from the
  // resampled reference. The per-pixel check allows only a small mean difference.
  const std::unique_ptr<TInBitmap> small = node->RenderScaled(0.25);
  ASSERT_EQ(small->Width(), 100);
  ASSERT_EQ(small->Height(), 75);
  long difference = 0;
  for (int y = 0; y < 75; ++y)
    for (int x = 0; x < 100; ++x)
      for (int shift : {0, 8, 16}) {
        const int a = static_cast<int>((small->Pixel(x, y) >> shift) & 0xFF);
        const int b = static_cast<int>((expected.Pixel(x, y) >> shift) & 0xFF);
        difference += std::abs(a - b);
      }
  // Mean absolute difference per colour channel over all 7500 pixels, allowed below 6 out of 255.
  EXPECT_LT(difference / (75.0 * 100 * 3), 6.0);
  struct Spot {
    int x, y;
    vl::Color32 color;
  };
  // Points chosen away from edges, where both ways of shrinking must give the exact colour.
  const Spot spots[] = {
      {5, 5, kRed},    {20, 20, kGreen}, {8, 10, kRed},  // the fitted picture, centred in its box
      {60, 12, kBlue}, {75, 20, kBlue},                  // tiled
      {20, 55, kRed},  {35, 55, kBlue},                  // keyed: the key shows what is beneath
  };
  for (const Spot& spot : spots)
    EXPECT_EQ(Rgb(*small, spot.x, spot.y), spot.color) << spot.x << "," << spot.y;
  // Mixing white with red at half strength keeps the red channel at 255 and brings green up to
  // about 128.
  const vl::Color32 pink = Rgb(*small, 75, 55);  // half white over red
  EXPECT_NEAR(static_cast<int>((pink >> 8) & 0xFF), 128, 4);
  EXPECT_EQ((pink >> 16) & 0xFF, 0xFFu);
  // The objects are where they were: nothing stays loaded.
  for (int i = 0; i < node->GetObjectCount(); ++i) EXPECT_EQ(node->GetObject(i)->Level, 0) << i;
}

// Drawing a frame that is already prepared at level 2 must leave its objects at that level and
// reuse the picture already rendered, instead of releasing or rebuilding it.
TEST_F(FrameNodeTest, DrawnAtAScaleAShownFrameKeepsWhatItShows) {
  TFrameNodeData* node = Frame();
  dynamic_cast<TVLMediaObject*>(node->GetObject(0))->SetBkgColor(0x0000FF);
  AddPicture(*node, node->GetObject(1), {20, 20, 60, 40}, kGreen);
  vl::Bitmap32 shown(80, 60, kBlue);
  // Prepare paints the frame into the given bitmap and loads every object to level 2.
  node->Prepare(shown, 2);
  // The rendered picture's address is kept so the test can later prove that RenderScaled did not
  // replace it.
  const vl::Bitmap32* rendered = dynamic_cast<TVLMediaObject*>(node->GetObject(2))->RenderedPicture.get();
  const std::unique_ptr<TInBitmap> small = node->RenderScaled(0.5);
  EXPECT_EQ(Rgb(*small, 20, 15), kGreen);
  EXPECT_EQ(Rgb(*small, 5, 5), kRed);
  // Scaled at 0.5, the picture at 20..60 by 20..40 lands at 10..30 by 10..20, and the objects stay
  // at level 2.
  for (int i = 0; i < node->GetObjectCount(); ++i) EXPECT_EQ(node->GetObject(i)->Level, 2) << i;
  EXPECT_EQ(dynamic_cast<TVLMediaObject*>(node->GetObject(2))->RenderedPicture.get(), rendered);
  // Zero, negative and above-one scales all raise EAssertionFailed.
  for (double scale : {0.0, -0.5, 1.5}) EXPECT_THROW(node->RenderScaled(scale), EAssertionFailed) << scale;
}

// A source may give a smaller picture that stands for the one it fits: the object lays it out as that
// one, so the frame's layout does not depend on how small the picture was decoded.
TEST_F(FrameNodeTest, APictureStandingForALargerOneIsLaidOutAsThatOne) {
  // Installs itself as the picture source for its lifetime and restores the one it replaced when
  // destroyed.
  class QuarterSource : public vl::ObjectPictureSource {
   public:
    QuarterSource() : previous_(vl::InstallPictureSource(this)) {}
    ~QuarterSource() override { vl::InstallPictureSource(previous_); }
    // Always returns a 50 x 25 bitmap, marked as standing for a 200 x 100 picture, whatever the
    // file or box.
    vl::PictureToShow LoadPictureToShow(const std::string&, int boxWidth, int boxHeight) override {
      return {vl::Bitmap32(50, 25, kGreen), {200, 100}};
    }

   private:
    vl::ObjectPictureSource* previous_;
  };
  TFrameNodeData* node = Frame();
  auto* picture = AddPicture(*node, node->GetObject(1), {10, 10, 70, 50}, kGreen);
  picture->SetNormPict_FileName(WritePicture(200, 100, kGreen, "wide.png"));
  picture->SetShrinkToFit(true);
  // A 200 x 100 picture shrunk into the 60 x 40 box takes scale min(60/200, 40/100) = 0.3 and lays
  // out as 60 x 30.
  picture->LoadPicture();
  const vl::Rect whole = picture->GetLayoutRect();
  EXPECT_EQ(whole, vl::Rect::FromSize(0, 0, 60, 30));
  {
    // The braces end the source's life right after the load, so later loads use the previous
    // source again.
    QuarterSource quarter;
    picture->LoadPicture();
  }
  EXPECT_EQ(picture->Source->Width(), 50);
  EXPECT_EQ(picture->GetLayoutRect(), whole);
  // A picture taken as it is lays out at its own size again.
  picture->SetSourceCopy(vl::Bitmap32(50, 25, kGreen));
  EXPECT_EQ(picture->GetLayoutRect(), vl::Rect::FromSize(0, 0, 50, 25));
}

// Prepare paints into the caller's bitmap, sets Prepared, and loads the objects to the given
// level; Unprepare clears the flag and drops them back to 0.
TEST_F(FrameNodeTest, PrepareRendersOnceUntilUnprepared) {
  TFrameNodeData* node = Frame();
  dynamic_cast<TVLMediaObject*>(node->GetObject(0))->SetBkgColor(0x0000FF);
  vl::Bitmap32 frame(80, 60, kBlue);
  // The blue bitmap turns red at its centre, which shows the background was painted into it.
  node->Prepare(frame, 2);
  EXPECT_TRUE(node->Prepared);
  EXPECT_EQ(node->GetObject(0)->Level, 2);
  EXPECT_EQ(Rgb(frame, 40, 30), kRed);
  node->Unprepare();
  EXPECT_FALSE(node->Prepared);
  EXPECT_EQ(node->GetObject(0)->Level, 0);
}

}  // namespace

namespace {

// Saving one frame to its own file and reading it back gives a frame node with the media path,
// object tree and text settings intact.
TEST(FrameNodeFileTest, NodeFileCarriesTheObjects) {
  TPrjDataSaved project;
  SmallFrame(project);
  auto* frame = AddNodeOf<TFrameNodeData>(project, TVLNodeData::KindFrame, "Title");
  frame->SetMediaFilePath("/pictures/back.png");
  auto* text = dynamic_cast<TVLTextObject*>(frame->AddObject(TVLObject::TypeText, frame->GetObject(1)));
  text->SetWipeGroupIdx(12);
  text->SetWipeIdx(5);
  text->Font.Bold = true;
  text->SetTVTextBkgTransp(40);
  const std::string file = (MakeTempDir("nodefile") / "Title.vln").string();
  // The file holds the background, the border and the text object, hence the count of 3 checked
  // after reading.
  frame->SaveToNodeFile(file);

  // The project was never saved (version 0): the node file is still this program's current format.
  ASSERT_EQ(project.GetVersion(), 0);
  // ProduceNodeData decides the node type from the file itself; the cast checks that it made a
  // frame.
  std::unique_ptr<TVLNodeData> read = TVLNodeData::ProduceNodeData(file, project.Settings.get(), &project);
  auto* copy = dynamic_cast<TFrameNodeData*>(read.get());
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(copy->GetObjectCount(), 3);
  EXPECT_EQ(copy->GetMediaFilePath(), "/pictures/back.png");
  auto* copiedText = dynamic_cast<TVLTextObject*>(copy->GetObject(2));
  ASSERT_NE(copiedText, nullptr);
  EXPECT_EQ(copiedText->Parent(), copy->GetObject(1));
  EXPECT_EQ(copiedText->GetWipeGroupIdx(), 12);
  EXPECT_EQ(copiedText->GetWipeIdx(), 5);
  EXPECT_TRUE(copiedText->Font.Bold);
  EXPECT_EQ(copiedText->GetTVTextBkgTransp(), 40);
}

}  // namespace

namespace {

// For each shared case, the slide is placed centred where it fits inside the show frame and at
// zero where it does not. The picture standing for the slide takes the larger size on each axis.
TEST(FramePlacement, ASlideLiesCentredWhereItFitsAndAtZeroWhereItDoesNot) {
  for (const FramePlacementCase& c : FramePlacementCases()) {
    SCOPED_TRACE(testing::Message() << c.frame.X << "x" << c.frame.Y << " in " << c.show.X << "x"
                                    << c.show.Y);
    EXPECT_EQ(vl::PlaceFrame(c.show, c.frame), c.place);
    // The picture that stands for the slide: the show's frame (grown where the slide is larger), the
    // slide at its place on the frame colour.
    const vl::Color32 red = vl::Color32FromARGB(255, 255, 0, 0), blue = vl::Color32FromARGB(255, 0, 0, 255);
    // The slide is painted red on a blue show frame, so every sampled pixel tells inside from
    // outside the placement.
    const vl::Bitmap32 shown = vl::PictureInShowFrame(vl::Bitmap32(c.frame.X, c.frame.Y, red), c.show, blue);
    // The picture grows to the larger of show and slide on each axis, so a slide bigger than the
    // show is never cut off.
    ASSERT_EQ(shown.Width(), std::max(c.show.X, c.frame.X));
    ASSERT_EQ(shown.Height(), std::max(c.show.Y, c.frame.Y));
    for (int y = 0; y < shown.Height(); y += 7)
      for (int x = 0; x < shown.Width(); x += 7)
        ASSERT_EQ(shown.Pixel(x, y), c.place.Contains({x, y}) ? red : blue) << x << "," << y;
  }
}

// ShowFrameOf takes the size and frame colour from the project that owns the node, and fails for a
// node with no project.
TEST(FramePlacement, TheShowFrameIsTheOwningProjectsWithItsFrameColour) {
  TPrjData project;
  project.SetFrameWidth(1024);
  project.SetFrameHeight(768);
  // The setting is stored in 0x00BBGGRR order, and ShowFrameOf returns it as opaque ARGB red.
  project.Settings->ValueByName("FrameColor")->SetColor(0x0000FF);  // 0x00BBGGRR: red
  auto owned = TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, project.Settings.get(), &project);
  auto* frame = dynamic_cast<TFrameNodeData*>(owned.get());
  project.AddNode(std::move(owned));
  vl::Point show;
  vl::Color32 ground = 0;
  // The node must be added to the project first; only then does ShowFrameOf find the owning
  // project.
  ASSERT_TRUE(vl::ShowFrameOf(*frame, show, ground));
  EXPECT_EQ(show, (vl::Point{1024, 768}));
  EXPECT_EQ(ground, vl::Color32FromARGB(255, 255, 0, 0));
  // A node created with a null project gives no show frame, so the call returns false.
  const auto loose = TVLNodeData::CreateOfKind(TVLNodeData::KindFrame, project.Settings.get(), nullptr);
  EXPECT_FALSE(vl::ShowFrameOf(dynamic_cast<TFrameNodeData&>(*loose), show, ground));
}

}  // namespace
