#include "editor/browsers/NodeKindViews.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "editor/browsers/FrameThumbnailPictures.h"
#include "editor/browsers/IconArtwork.h"
#include "editor/browsers/IconGeometry.h"
#include "editor/browsers/ThumbnailMaker.h"
#include "model/FramePlacement.h"
#include "model/ImageNodes_Prj.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/Bitmap32.h"

using namespace vl::browsers;

int TMenuNodeIconView::BuiltInThumbnailIndex() const {
  return kThumbMenu;
}

void TSlideNodeIconView::ViewNode() {
  if (NodeViewActions().ViewCurrent) NodeViewActions().ViewCurrent(*this);
}

bool TSlideNodeIconView::EditNode() {
  if (NodeViewActions().EditSlide && NodeViewActions().EditSlide(*NodeData())) NotifyChanged();
  return true;
}

int TSlideNodeIconView::BuiltInThumbnailIndex() const {
  return kThumbSlide;
}

void TAudioNodeIconView::ViewNode() {
  if (NodeViewActions().PlayAudio) NodeViewActions().PlayAudio(*NodeData());
}

int TAudioNodeIconView::BuiltInThumbnailIndex() const {
  std::string path = GetMediaFilePath();
  const std::size_t dot = path.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : path.substr(dot);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (ext == ".mid") return kThumbMidi;
  if (ext == ".mp3") return kThumbMp3;
  return kThumbWave;
}

void TFrameNodeIconView::ViewNode() {
  if (NodeViewActions().ViewCurrent) NodeViewActions().ViewCurrent(*this);
}

bool TFrameNodeIconView::EditNode() {
  if (NodeViewActions().EditFrame && NodeViewActions().EditFrame(*NodeData())) {
    if (auto* frame = dynamic_cast<TFrameNodeData*>(NodeData())) SetCaption(frame->GetSignatureFromCaption());
    UpdateThumbnail();
  }
  return true;
}

TFrameNodeData* TFrameNodeIconView::DrawnFrame() const {
  auto* frame = dynamic_cast<TFrameNodeData*>(NodeData());
  if (frame == nullptr || !Thumbnails().RealGraphicsInFrames || frame->Objects().HasNodeLinks())
    return nullptr;
  return frame;
}

double TFrameNodeIconView::DrawnScale(const TFrameNodeData& frame) const {
  // A slide whose frame size is not the show's shows where the replayer puts it in the show's frame:
  // the thumbnail fits that whole area.
  vl::Point showFrame;
  vl::Color32 ground = 0;
  const bool inShowFrame = vl::ShowFrameOf(frame, showFrame, ground);
  const int areaWidth = std::max(frame.GetFrameWidth(), inShowFrame ? showFrame.X : 0);
  const int areaHeight = std::max(frame.GetFrameHeight(), inShowFrame ? showFrame.Y : 0);
  const QSize area(std::max(areaWidth, 1), std::max(areaHeight, 1));
  const QSize thumbnail = FitThumbnail(area, area, size()).Size;
  return std::min(
      1.0, std::max(double(thumbnail.width()) / area.width(), double(thumbnail.height()) / area.height()));
}

std::vector<vl::browsers::TFramePictureKey> TFrameNodeIconView::PictureKeys() const {
  TFrameNodeData* frame = DrawnFrame();
  if (frame == nullptr || frame->Prepared) return {};
  return FramePictureKeys(*frame, DrawnScale(*frame));
}

void TFrameNodeIconView::UpdateThumbnail() {
  TFrameNodeData* frame = DrawnFrame();
  if (frame == nullptr) return;
  vl::Point showFrame;
  vl::Color32 ground = 0;
  const bool inShowFrame = vl::ShowFrameOf(*frame, showFrame, ground);
  std::unique_ptr<TInBitmap> rendered;
  double scale = 1;
  if (frame->Prepared) {
    // What is shown keeps its pictures as they are shown.
    rendered = frame->RenderToBitmap(false, nullptr);
  } else {
    // Drawn at the thumbnail's scale, its pictures decoded for that scale and shared with the other
    // slides of a pass: a strip of many slides neither draws whole frames nor keeps their pictures.
    scale = DrawnScale(*frame);
    TFramePictureCache ownCache;
    TFramePictureCache* cache = CurrentFramePictures();
    TFrameThumbnailSource source(cache != nullptr ? *cache : ownCache, scale);
    rendered = frame->RenderScaled(scale);
  }
  if (!rendered) return;
  // Kept at the view's size, as pictures' thumbnails are: a whole frame per slide would hold megabytes
  // for each slide of the strip.
  TInBitmap shown(std::move(*rendered));
  if (inShowFrame) {
    const vl::Point scaledFrame{static_cast<int>(std::lround(showFrame.X * scale)),
                                static_cast<int>(std::lround(showFrame.Y * scale))};
    shown = TInBitmap(vl::PictureInShowFrame(shown, scaledFrame, ground));
  }
  const QSize full(shown.Width(), shown.Height());
  const QSize fitted = FitThumbnail(full, full, size()).Size;
  if (fitted == full)
    SetThumbnail(TGfxMachine::InBitmapToBitmap(shown));
  else
    SetThumbnail(TGfxMachine::InBitmapToBitmap(
        vl::Resized(shown, fitted.width(), fitted.height(), vl::ResampleFilter::Linear)));
}

int TFrameNodeIconView::BuiltInThumbnailIndex() const {
  return kThumbFrame;
}
