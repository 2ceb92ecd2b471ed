// The pictures of the project settings dialog: the auto-text sample and the logo.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "TestEnvironment.h"
#include "editor/pages/PrjSettingsPreviews_VL.h"
#include "model/FrameObjectOwner.h"
#include "model/MediaObject_VL.h"
#include "model/PropValueList.h"
#include "model/VLObjectList_Prj.h"

namespace vl::pages {
namespace {

// Saves the picture as a PNG under the given name in a folder from test::MakeTempDir and returns
// the full path. A failed save is recorded as a test failure, but the path is still returned, so
// the caller then meets a missing file.
std::string WritePicture(const Bitmap32& picture, const std::string& name) {
  const std::filesystem::path path = test::MakeTempDir("logo") / name;
  EXPECT_TRUE(picture.ToQImage().save(QString::fromStdString(path.string()), "PNG"));
  return path.string();
}

// Only the font size varies between calls. The extra width and height of 15 and 5 reach both
// RenderAutoTextPreview and TextSourceSize through this one sample, so the sizes the test compares
// come from the same settings.
TAutoTextSample Sample(int fontSize) {
  TAutoTextSample sample;
  sample.Font.Name = "Liberation Sans";
  sample.Font.Size = fontSize;
  sample.FontColor = 0xFFFFFF;
  sample.TVTextEffectOn = true;
  sample.TVTextBkgColor = 0x4D4D4D;
  sample.TVTextBkgTransp = 60;
  sample.TVTextExtraWidth = 15;
  sample.TVTextExtraHeight = 5;
  return sample;
}

// The size the frame objects lay the sample text out at in an object of the given size.
class Owner : public FrameObjectOwner {
 public:
  // Giving the property list the media descriptors is the only setup this owner does. Every other
  // hook answers with no project, version 0 and no notifications, and the prepare, unprepare and
  // attach hooks do nothing.
  Owner() { props_.Descriptors = TVLMediaObject::MediaDescriptors(); }
  TPrjData* OwnerProject() const override { return nullptr; }
  int StoredVersion() const override { return 0; }
  bool ProjectNotifies() const override { return false; }
  TPropValueList* NodeProps() override { return &props_; }
  TVLObjectList& Objects() override { return objects_; }
  void Prepare(Bitmap32&, int) override {}
  void Unprepare() override {}
  void AttachToControl(Control*) override {}

 private:
  TPropValueList props_;
  TVLObjectList objects_;
};

// Lays the sample text out in a new text object of the given size, auto-sized in both directions,
// and returns the size of its loaded source. That size is the reference the preview is checked
// against. The object is declared after owner, so it is destroyed first and never outlives the
// owner it was created with.
Point TextSourceSize(const TAutoTextSample& sample, int width, int height) {
  Owner owner;
  auto object = TVLObject::CreateMediaObjectType(TVLObject::TypeText, &owner);
  auto* text = dynamic_cast<TVLTextObject*>(object.get());
  text->SetWidth(width);
  text->SetHeight(height);
  text->Font = sample.Font;
  text->SetTVTextExtraWidth(sample.TVTextExtraWidth);
  text->SetTVTextExtraHeight(sample.TVTextExtraHeight);
  text->SetHorzAutoSize(true);
  text->SetVertAutoSize(true);
  text->SetText(kAutoTextSampleText);
  // Source is read only after LoadSource, which builds it from the font, extras and text set
  // above.
  text->LoadSource(nullptr);
  return {text->Source->Width(), text->Source->Height()};
}

TEST(PrjSettingsPreviewsTest, TheBackgroundTilesTheSidePictureOverWholeTiles) {
  const Bitmap32 side(40, 285, Color32FromTColor(0x123456));
  // With a 40-pixel side and the 305-pixel width the comment below names, the tiling rounds up to
  // whole tiles: ceil(305 / 40) = 8 tiles, which is 320 pixels. So the pixel at (319, 284) still
  // comes from a tile and matches the side's first pixel.
  const Bitmap32 background = AutoTextBackground(side, kAutoTextPanelWidth, kAutoTextPanelHeight);
  EXPECT_EQ(background.Width(), 320);  // 8 tiles cover 305 pixels
  EXPECT_EQ(background.Height(), 285);
  EXPECT_EQ(background.Pixel(319, 284), side.Pixel(0, 0));
}

TEST(PrjSettingsPreviewsTest, TheAutoTextPictureIsTheBackgroundOrHalfAgainTheText) {
  struct Case {
    int backgroundWidth, backgroundHeight, fontSize;
    bool cornerShowsBackground;
  };
  // A small font fits the background; a large one on a flat background needs more height; a
  // narrow background needs more width too.
  const Case cases[] = {{320, 285, 16, true}, {320, 20, 48, false}, {60, 20, 48, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fontSize);
    const Bitmap32 background(c.backgroundWidth, c.backgroundHeight, Color32FromTColor(0x00FF00));
    const TAutoTextSample sample = Sample(c.fontSize);
    const Bitmap32 picture = RenderAutoTextPreview(background, sample);
    const Point source = TextSourceSize(sample, c.backgroundWidth, c.backgroundHeight);
    // Integer arithmetic as in the rule under test. Against a 320-wide background, a source 213
    // pixels wide gives 213 * 15 / 10 = 319 and keeps width 320, while 214 gives 321 and widens
    // the picture.
    EXPECT_EQ(picture.Width(), std::max(c.backgroundWidth, source.X * 15 / 10));
    EXPECT_EQ(picture.Height(), std::max(c.backgroundHeight, source.Y * 15 / 10));
    // The background shows where the text does not reach.
    if (c.cornerShowsBackground) {
      // The mask drops alpha so only RGB is compared. The corner is checked only in the small-font
      // case, because in the other cases the widened picture's text may cover that pixel.
      EXPECT_EQ(picture.Pixel(c.backgroundWidth - 1, c.backgroundHeight - 1) & 0xFFFFFF, 0x00FF00u);
    }
  }
}

TEST(PrjSettingsPreviewsTest, OnlyACustomLogoWithAReadableFileIsAPicture) {
  const std::string good = WritePicture(Bitmap32(8, 6, 0xFFFF0000u), "logo.png");
  const std::filesystem::path broken = test::MakeTempDir("broken") / "logo.png";
  test::WriteFileBytes(broken, "not a picture");
  struct Case {
    bool custom;
    std::string file;
    bool picture;
    bool error;
  };
  const Case cases[] = {
      {false, good, false, false},  // no custom logo: nothing, as publishing stamps nothing
      {true, "", false, false},
      {true, good, true, false},
      {true, broken.string(), false, true},
      {true, (broken.parent_path() / "missing.png").string(), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file + (c.custom ? " custom" : ""));
    // A picture comes back only for a custom logo whose file decodes. An error comes back only for
    // a custom logo whose non-empty path is unreadable or missing. An empty path yields neither.
    const TLogoPicture logo = LoadLogoPicture(c.custom, c.file);
    EXPECT_EQ(logo.Picture.has_value(), c.picture);
    EXPECT_EQ(!logo.Error.empty(), c.error);
    if (logo.Picture) {
      // Width 8 shows the decoded picture is the one WritePicture saved.
      EXPECT_EQ(logo.Picture->Width(), 8);
    }
  }
}

TEST(PrjSettingsPreviewsTest, TheLogoIsStampedAtItsPlaceInsideItsMargins) {
  const Bitmap32 sample(40, 285, Color32FromTColor(0xFFFFFF));
  const Bitmap32 logo(10, 10, Color32FromTColor(0x0000FF));
  TLogoPlacement placement;
  placement.Place = 2;      // bottom
  placement.Alignment = 2;  // right
  placement.RightMargin = 30;
  placement.BottomMargin = 4;
  const Bitmap32 canvas = RenderLogoPreview(sample, logo, nullptr, placement);
  // These lower bounds keep the pixel indices read below inside the canvas.
  ASSERT_GE(canvas.Width(), 30 + 2 * 10);
  ASSERT_GE(canvas.Height(), 285);
  // The logo's last column and row are the canvas edge less the margin less one. A canvas 50 wide
  // puts right at 50 - 30 - 1 = 19.
  const int right = canvas.Width() - 30 - 1, bottom = canvas.Height() - 4 - 1;
  EXPECT_EQ(canvas.Pixel(right, bottom) & 0xFFFFFF, Color32FromTColor(0x0000FF) & 0xFFFFFF);
  // One pixel right of the logo lies in the margin and stays the sample's white. The white
  // top-left corner shows the logo was drawn only at its place.
  EXPECT_EQ(canvas.Pixel(right + 1, bottom) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(canvas.Pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(PrjSettingsPreviewsTest, LogoButtonsFollowThePicturesAndTheCustomLogo) {
  struct Case {
    bool image, imageFailed, mask, maskFailed, custom;
    TLogoButtons expected;  // image view, image clear, mask view, mask clear
  };
  const Case cases[] = {
      {false, false, false, false, true, {false, false, false, false}},  // custom logo without a file
      {true, false, false, false, true, {true, true, false, false}},
      {true, false, true, false, true, {true, true, true, true}},
      {true, false, true, false, false, {true, true, true, false}},  // mask clear needs the custom logo
      {false, true, false, true, true, {false, true, false, true}},  // a broken file can be cleared
  };
  for (const Case& c : cases) {
    // In these cases, the view buttons follow a loaded picture, and the clear buttons follow a
    // loaded or failed file. Mask clear also needs the custom logo, while image clear does not.
    EXPECT_EQ(LogoButtonStates(c.image, c.imageFailed, c.mask, c.maskFailed, c.custom), c.expected);
  }
}

}  // namespace
}  // namespace vl::pages
