/*
 * Draws the project settings dialog's preview pictures and works out its logo button states
 * without any widget. The auto-text preview makes a throwaway text media object on a SampleOwner
 * that has no project. It sizes the object to the background, copies the sample's font and TV-text
 * values into it, lays it out once to learn its size, and renders it on a canvas that starts as a
 * copy of the tiled side picture. The logo preview tiles the sample picture over a canvas sized
 * from the margins and the logo, then stamps it with TVLMisc::StampLogo. Logo files are read
 * through the graphic machine, whose LoadFailed and LoadError report a failure.
 */
#include "editor/pages/PrjSettingsPreviews_VL.h"

#include <algorithm>
#include <memory>

#include "model/FrameObjectOwner.h"
#include "model/MediaObject_VL.h"
#include "model/PropValueList.h"
#include "model/VLObjectList_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "model/gfx/MachinePictures.h"
#include "model/gfx/VLMisc_VL.h"

namespace vl::pages {
namespace {

// Keeps a preview canvas of silly margins from asking for a huge picture.
constexpr int kMaxCanvasSide = 4000;

// Rounds a positive quotient up, for example DivCeil(305, 64) = (305 + 63) / 64 = 5; b must be
// above zero.
int DivCeil(int a, int b) {
  return (a + b - 1) / b;
}

// The sample text stands alone: no project, no node, values from the frame objects' defaults.
class SampleOwner : public FrameObjectOwner {
 public:
  SampleOwner() { props_.Descriptors = TVLMediaObject::MediaDescriptors(); }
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

// TileInBitmap hands back a pointer to its picture, and the result is moved out of it into a
// value; wholeTiles is passed through unchanged.
Bitmap32 Tiled(const Bitmap32& tile, int width, int height, bool wholeTiles) {
  return Bitmap32(std::move(*TGfxMachine::TileInBitmap(width, height, tile, wholeTiles)));
}

}  // namespace

// An empty side picture gives an empty background.
Bitmap32 AutoTextBackground(const Bitmap32& side, int panelWidth, int panelHeight) {
  if (side.Empty()) return {};
  // The width is rounded up to whole tiles: a 64-wide side and a 305-wide panel give 64 * 5 = 320.
  // A panel width of zero or less still counts as 1, which gives one tile.
  const int width = side.Width() * DivCeil(std::max(1, panelWidth), side.Width());
  // A 169-high panel gets a 160-high background.
  return Tiled(side, width, std::min(panelHeight, 160), true);
}

Bitmap32 RenderAutoTextPreview(const Bitmap32& background, const TAutoTextSample& sample) {
  SampleOwner owner;
  std::unique_ptr<TVLObject> created = TVLObject::CreateMediaObjectType(TVLObject::TypeText, &owner);
  auto* text = dynamic_cast<TVLTextObject*>(created.get());
  text->SetWidth(background.Width());
  text->SetHeight(background.Height());
  text->Font = sample.Font;
  text->FontColor = sample.FontColor;
  text->FontToProps();
  text->SetFontTransp(sample.FontTransp);
  text->SetTVTextEffectOn(sample.TVTextEffectOn);
  text->SetTVTextBkgColor(sample.TVTextBkgColor);
  text->SetTVTextBkgTransp(sample.TVTextBkgTransp);
  text->SetTVTextExtraWidth(sample.TVTextExtraWidth);
  text->SetTVTextExtraHeight(sample.TVTextExtraHeight);
  text->SetTransparent(true);
  text->SetVertAutoSize(true);
  text->SetHorzAutoSize(true);
  text->SetText(kAutoTextSampleText);
  text->SetHorzAlign(0);
  text->SetVertAlign(0);
  text->SetTransparentColor(0);
  text->SetBkgColor(0);

  // Lay the text out once to learn its size, then draw it over the background.
  text->LoadSource(nullptr);
  // The canvas grows to one and a half times the laid-out text when that is larger than the
  // background. Text of 300 by 40 over a 320 by 160 background gives max(320, 450) = 450 by
  // max(160, 60) = 160, with integer division truncating.
  const int width = std::max(background.Width(), text->Source->Width() * 15 / 10);
  const int height = std::max(background.Height(), text->Source->Height() * 15 / 10);
  // Whatever lies beyond the copied background keeps this colour 0 fill.
  Bitmap32 result(width, height, Color32FromTColor(0));
  CopyRect(result, 0, 0, background, background.BoundsRect());
  text->SetWidth(width);
  text->SetHeight(height);
  // The layout rectangle is taken after the object is resized to the final canvas, and the
  // rendered picture is copied at its top-left corner.
  const Rect layout = text->GetLayoutRect();
  text->LoadSource(&result);
  text->Render(&result);
  if (text->RenderedPicture)
    CopyRect(result, layout.Left, layout.Top, *text->RenderedPicture, text->RenderedPicture->BoundsRect());
  return result;
}

TLogoPicture LoadLogoPicture(bool useCustomLogo, const std::string& fileName) {
  TLogoPicture result;
  // Publishing stamps only a custom logo with a file; the preview shows what it will stamp.
  if (!useCustomLogo || fileName.empty()) return result;
  Bitmap32 picture = LoadPictureWithMachine(fileName);
  TGfxMachine& machine = GfxMachine();
  // Failure is judged by the machine's flag, not by the returned picture; an empty reason gets a
  // generic message.
  if (machine.LoadFailed) {
    result.Error = machine.LoadError.empty() ? std::string("The file cannot be read") : machine.LoadError;
    return result;
  }
  result.Picture = std::move(picture);
  return result;
}

Bitmap32 RenderLogoPreview(const Bitmap32& sample, const Bitmap32& logo, const Bitmap32* mask,
                           const TLogoPlacement& placement) {
  // Negative margins count as zero only for the canvas size, while StampLogo still gets the
  // margins as stored.
  const int left = std::max(0, placement.LeftMargin), right = std::max(0, placement.RightMargin);
  const int top = std::max(0, placement.TopMargin), bottom = std::max(0, placement.BottomMargin);
  // For a 200 by 150 sample, an 80 by 40 logo and margins of 10, the width is max(200, 273, 180) =
  // 273 and the height is max(150, 169, 100) = 169, each then clamped to 1 through 4000.
  const int width = std::clamp(std::max({sample.Width(), kLogoPanelWidth, left + right + 2 * logo.Width()}),
                               1, kMaxCanvasSide);
  const int height = std::clamp(
      std::max({sample.Height(), kLogoPanelHeight, top + bottom + 2 * logo.Height()}), 1, kMaxCanvasSide);
  // With no sample the canvas is white; otherwise the sample is tiled without requiring whole
  // tiles.
  Bitmap32 canvas = sample.Empty() ? Bitmap32(width, height, Color32FromTColor(0xFFFFFF))
                                   : Tiled(sample, width, height, false);
  TVLMisc::StampLogo(canvas, &logo, mask, std::clamp(placement.Transp, 0, 100), placement.Place,
                     placement.Alignment, placement.TopMargin, placement.BottomMargin, placement.LeftMargin,
                     placement.RightMargin);
  return canvas;
}

// The clear buttons stay usable after a failed load so the unreadable name can be removed. The
// mask's clear button also needs a custom logo, while the image's does not.
TLogoButtons LogoButtonStates(bool hasImage, bool imageFailed, bool hasMask, bool maskFailed,
                              bool useCustomLogo) {
  TLogoButtons buttons;
  buttons.ImageView = hasImage;
  buttons.ImageClear = hasImage || imageFailed;
  buttons.MaskView = hasMask;
  buttons.MaskClear = (hasMask || maskFailed) && useCustomLogo;
  return buttons;
}

}  // namespace vl::pages
