#include "publish/LinkedPictures_Prj.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include "model/Defs_Prj.h"
#include "model/ImageNodes_Prj.h"
#include "model/PrjData_Prj.h"
#include "model/SlideNodes_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "model/gfx/MachinePictures.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/DecodeBudget.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/PictureFootprint.h"
#include "platform/picture/PngReader.h"

namespace {

// A linked node drawn at a cell's scale: a frame (an image slide has become one), never an index
// slide, which makes its objects as it is drawn.
TFrameNodeData* LinkedFrame(TPrjData& project, int nodeIndex) {
  if (nodeIndex < 0 || nodeIndex >= project.GetCount()) return nullptr;
  auto* frame = dynamic_cast<TFrameNodeData*>(project.GetItem(nodeIndex));
  if (frame == nullptr || dynamic_cast<TMenuNodeData*>(frame) != nullptr || frame->GetFrameWidth() <= 0 ||
      frame->GetFrameHeight() <= 0)
    return nullptr;
  return frame;
}

// A whole picture shrunk to fit into the box, as the object lays it out (never enlarged).
vl::Point FitOf(int width, int height, int boxWidth, int boxHeight) {
  int fitW = width, fitH = height;
  if (boxWidth < width || boxHeight < height) FitProportional(fitW, fitH, boxWidth, boxHeight, width, height);
  return {std::max(fitW, 1), std::max(fitH, 1)};
}

// A fit as the slide drawn at scale shows it, rounded up so the picture never has fewer pixels.
vl::Point AtScale(vl::Point fit, double scale) {
  return {std::max(1, static_cast<int>(std::ceil(fit.X * scale))),
          std::max(1, static_cast<int>(std::ceil(fit.Y * scale)))};
}

}  // namespace

TLinkedPicturePlan PlanLinkedPictures(TFrameNodeData& frame, TPrjData& project) {
  TLinkedPicturePlan plan;
  TVLObjectList& objects = frame.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    auto* cell = dynamic_cast<TVLImageObject*>(objects.Get(i));
    if (cell == nullptr || !cell->GetNormPict_FileName().empty() || cell->GetNodeRefIdx() == -1) continue;
    TFrameNodeData* linked = LinkedFrame(project, cell->GetNodeRefIdx());
    if (linked == nullptr || cell->GetWidth() <= 0 || cell->GetHeight() <= 0) continue;
    // The cell shows the slide shrunk to fit: the slide is drawn at that scale (never enlarged).
    const double scale = std::min({1.0, static_cast<double>(cell->GetWidth()) / linked->GetFrameWidth(),
                                   static_cast<double>(cell->GetHeight()) / linked->GetFrameHeight()});
    if (plan.Scales.contains(cell->GetNodeRefIdx())) continue;
    plan.Scales[cell->GetNodeRefIdx()] = scale;
    TVLObjectList& shown = linked->Objects();
    for (int k = 0; k < shown.Count(); ++k) {
      auto* image = dynamic_cast<TVLImageObject*>(shown.Get(k));
      int width = 0, height = 0;
      if (image == nullptr || !image->ShrinkBox(width, height)) continue;
      TLinkedPictureKey key{image->ResolvedFileName(), width, height, scale};
      if (std::find(plan.Keys.begin(), plan.Keys.end(), key) == plan.Keys.end())
        plan.Keys.push_back(std::move(key));
    }
  }
  return plan;
}

TLinkedPicture DecodeLinkedPicture(const TLinkedPictureKey& key) {
  TLinkedPicture out;
  int width = 0, height = 0;
  const bool sized = vl::picture::PictureHeaderSize(key.File, width, height);
  // A PNG much larger than the cell shows it is shrunk as it is decoded, never held whole.
  int pngWidth = 0, pngHeight = 0;
  if (vl::picture::PngSize(vl::picture::ReadRegularFileHead(key.File, 24), pngWidth, pngHeight)) {
    const vl::Point fit = FitOf(pngWidth, pngHeight, key.BoxWidth, key.BoxHeight);
    const vl::Point small = AtScale(fit, key.Scale);
    if (pngWidth > 2 * small.X && pngHeight > 2 * small.Y) {
      const auto held = vl::picture::TDecodeBudget::Shared().Reserve(
          vl::picture::PngResizedBytes(pngWidth, small.X, small.Y));
      if (std::optional<vl::Bitmap32> shrunk =
              vl::picture::DecodePngFileResized(key.File, small.X, small.Y)) {
        vl::MakeOpaque(*shrunk);
        out.Shown = {std::move(*shrunk), fit};
        return out;
      }
    }
  }
  // A JPEG's header tells the fit before the decode, which then reads no more than the cell shows.
  const vl::Point decodeBox =
      sized ? AtScale(FitOf(width, height, key.BoxWidth, key.BoxHeight), key.Scale) : vl::Point{0, 0};
  const int divisor = sized ? vl::picture::FitScaleDivisor(decodeBox.X, decodeBox.Y, width, height) : 1;
  const auto held =
      vl::picture::TDecodeBudget::Shared().Reserve(vl::picture::WholeDecodeBytes(key.File, divisor));
  std::string error;
  vl::Bitmap32 picture = vl::DecodePictureFitted(key.File, decodeBox.X, decodeBox.Y, error);
  if (picture.Empty()) {
    out.Failed = true;
    return out;
  }
  if (!sized) {
    width = picture.Width();
    height = picture.Height();
  }
  const vl::Point fit = FitOf(width, height, key.BoxWidth, key.BoxHeight);
  const vl::Point small = AtScale(fit, key.Scale);
  // Any other picture was read whole: only the cell's share of it is kept.
  if (picture.Width() > small.X || picture.Height() > small.Y)
    picture = vl::Resized(picture, small.X, small.Y, vl::ResampleFilter::Linear);
  vl::MakeOpaque(picture);
  out.Shown = {std::move(picture), fit};
  return out;
}

TLinkedPictureSource::TLinkedPictureSource(TLinkedPicturePlan plan)
    : plan_(std::move(plan)), inner_(vl::PictureSource()) {
  previous_ = vl::InstallPictureSource(this);
}

TLinkedPictureSource::~TLinkedPictureSource() {
  vl::InstallPictureSource(previous_);
}

void TLinkedPictureSource::Keep(const TLinkedPictureKey& key, TLinkedPicture picture) {
  pictures_[key] = std::move(picture);
}

vl::Bitmap32 TLinkedPictureSource::LoadPicture(const std::string& fileName) {
  return inner_.LoadPicture(fileName);
}

vl::PictureToShow TLinkedPictureSource::LoadPictureToShow(const std::string& fileName, int boxWidth,
                                                          int boxHeight) {
  if (drawing_ > 0) {
    const auto kept = pictures_.find({fileName, boxWidth, boxHeight, drawing_});
    // What could not be read is loaded as without the cells, which shows and records why.
    if (kept != pictures_.end() && !kept->second.Failed) return kept->second.Shown;
  }
  return inner_.LoadPictureToShow(fileName, boxWidth, boxHeight);
}

vl::Bitmap32 TLinkedPictureSource::NodePicture(TPrjData* project, int nodeIndex) {
  const auto scale = plan_.Scales.find(nodeIndex);
  TFrameNodeData* frame = project != nullptr ? LinkedFrame(*project, nodeIndex) : nullptr;
  // A slide that shows another cell's slide inside itself draws that one as the source before does.
  if (scale == plan_.Scales.end() || frame == nullptr || drawing_ > 0)
    return inner_.NodePicture(project, nodeIndex);
  struct Drawing {
    double& now;
    ~Drawing() { now = 0; }
  } drawing{drawing_};
  drawing_ = scale->second;
  std::unique_ptr<TInBitmap> picture = frame->RenderScaled(scale->second);
  return picture ? vl::Bitmap32(std::move(*picture)) : vl::Bitmap32();
}

vl::Bitmap32 TLinkedPictureSource::TextPicture(const std::string& text) {
  return inner_.TextPicture(text);
}

bool TLinkedPictureSource::PlainTextOnly() const {
  return inner_.PlainTextOnly();
}
