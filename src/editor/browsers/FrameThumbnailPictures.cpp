#include "editor/browsers/FrameThumbnailPictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>
#include <utility>

#include "editor/browsers/ThumbnailMaker.h"
#include "model/ImageNodes_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "model/gfx/MachinePictures.h"
#include "platform/Bitmap32.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/DecodeBudget.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegHeader.h"
#include "platform/picture/PictureFootprint.h"
#include "pool/FileExtension.h"

namespace vl::browsers {

namespace {

TFramePictureCache* currentPass = nullptr;

// The size a JPEG is seen at, from its header; 0 x 0 for any other file or a header not read.
QSize JpegSizeOf(const std::string& fileName) {
  const std::string ext = LowerExtension(fileName);
  if (ext != ".jpg" && ext != ".jpeg") return {};
  // Never waits on a FIFO under the name: what is no regular file has no size, and its load says why.
  int width = 0, height = 0;
  try {
    GetJpegSize(fileName, width, height);
  } catch (const std::exception&) {
    return {};
  }
  return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

// A whole picture shrunk to fit into box, as the object lays it out (never enlarged).
QSize FitOf(QSize whole, QSize box) {
  int width = whole.width(), height = whole.height();
  if (box.width() < width || box.height() < height)
    FitProportional(width, height, box.width(), box.height(), whole.width(), whole.height());
  return {std::max(width, 1), std::max(height, 1)};
}

// A fit as the thumbnail shows it, rounded up so the picture never has fewer pixels than that.
QSize AtScale(QSize fit, double scale) {
  return {std::max(1, static_cast<int>(std::ceil(fit.width() * scale))),
          std::max(1, static_cast<int>(std::ceil(fit.height() * scale)))};
}

std::size_t PixelBytes(const TFramePicture& picture) {
  const vl::Bitmap32& pixels = picture.Shown.Picture;
  return static_cast<std::size_t>(pixels.Width()) * static_cast<std::size_t>(pixels.Height()) * 4;
}

}  // namespace

bool TFramePictureKey::operator==(const TFramePictureKey& other) const {
  return Path == other.Path && Stamp.Size == other.Stamp.Size && Stamp.Modified == other.Stamp.Modified &&
         Box == other.Box && Scale == other.Scale;
}

TFramePictureKey FramePictureKey(const std::string& path, QSize box, double scale) {
  return {path, ReadFileStamp(path), box, std::clamp(scale, 0.0, 1.0)};
}

TFramePicture DecodeFramePicture(const TFramePictureKey& key) {
  TFramePicture out;
  const QSize header = JpegSizeOf(key.Path);
  // A JPEG's header tells the fit before the decode, which then reads no more than the thumbnail shows.
  const QSize decodeBox = header.isEmpty() ? QSize() : AtScale(FitOf(header, key.Box), key.Scale);
  // A PNG much larger than the thumbnail shows it is shrunk as it is decoded, as the whole picture
  // would be below, without ever holding it.
  if (const QSize png = PngPictureSize(key.Path); !png.isEmpty()) {
    const QSize fit = FitOf(png, key.Box);
    const QSize small = AtScale(fit, key.Scale);
    if (png.width() > 2 * small.width() && png.height() > 2 * small.height()) {
      if (std::optional<vl::Bitmap32> fitted = DecodePngShrunk(key.Path, png.width(), small)) {
        out.Shown = {std::move(*fitted), {fit.width(), fit.height()}};
        return out;
      }
    }
  }
  // Workers decode side by side: each waits until its picture fits the shared budget.
  const int divisor = header.isEmpty() ? 1
                                       : vl::picture::FitScaleDivisor(decodeBox.width(), decodeBox.height(),
                                                                      header.width(), header.height());
  const auto held =
      vl::picture::TDecodeBudget::Shared().Reserve(vl::picture::WholeDecodeBytes(key.Path, divisor));
  vl::Bitmap32 picture = vl::DecodePictureFitted(key.Path, decodeBox.width(), decodeBox.height(), out.Error);
  if (picture.Empty()) {
    out.Failed = true;
    if (out.Error.empty()) out.Error = "The picture is empty";
    return out;
  }
  const QSize whole = header.isEmpty() ? QSize(picture.Width(), picture.Height()) : header;
  const QSize fit = FitOf(whole, key.Box);
  const QSize small = AtScale(fit, key.Scale);
  // Any other picture was read whole: only the thumbnail's share of it is kept.
  if (picture.Width() > 2 * small.width() && picture.Height() > 2 * small.height())
    picture = vl::Resized(picture, small.width(), small.height(), vl::ResampleFilter::Linear);
  vl::MakeOpaque(picture);
  out.Shown = {std::move(picture), {fit.width(), fit.height()}};
  return out;
}

std::vector<TFramePictureKey> FramePictureKeys(TFrameNodeData& frame, double scale) {
  std::vector<TFramePictureKey> keys;
  TVLObjectList& objects = frame.Objects();
  for (int i = 0; i < objects.Count(); ++i) {
    auto* image = dynamic_cast<TVLImageObject*>(objects.Get(i));
    int width = 0, height = 0;
    if (image == nullptr || !image->ShrinkBox(width, height)) continue;
    TFramePictureKey key = FramePictureKey(image->ResolvedFileName(), QSize(width, height), scale);
    if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(std::move(key));
  }
  return keys;
}

TFramePictureCache::TFramePictureCache(std::size_t boundBytes) : bound_(boundBytes) {}

const TFramePicture* TFramePictureCache::Find(const TFramePictureKey& key) {
  const auto [first, last] = byPath_.equal_range(key.Path);
  for (auto at = first; at != last; ++at) {
    const auto it = at->second;
    if (it->Key.Box != key.Box || it->Key.Scale != key.Scale) continue;
    if (!(it->Key == key)) {
      // The file changed since: its old picture is of no use any more.
      Drop(it);
      return nullptr;
    }
    entries_.splice(entries_.begin(), entries_, it);
    return &entries_.front().Picture;
  }
  return nullptr;
}

const TFramePicture& TFramePictureCache::Keep(const TFramePictureKey& key, TFramePicture picture) {
  bytes_ += PixelBytes(picture);
  entries_.push_front(Entry{key, std::move(picture)});
  byPath_.emplace(key.Path, entries_.begin());
  // The newest stays even when it alone is over the bound: the caller holds a reference to it.
  while (bytes_ > bound_ && entries_.size() > 1) Drop(std::prev(entries_.end()));
  return entries_.front().Picture;
}

void TFramePictureCache::Drop(std::list<Entry>::iterator entry) {
  const auto [first, last] = byPath_.equal_range(entry->Key.Path);
  for (auto at = first; at != last; ++at)
    if (at->second == entry) {
      byPath_.erase(at);
      break;
    }
  bytes_ -= PixelBytes(entry->Picture);
  entries_.erase(entry);
}

TFrameThumbnailSource::TFrameThumbnailSource(TFramePictureCache& cache, double scale)
    : cache_(cache), scale_(std::clamp(scale, 0.0, 1.0)), inner_(vl::PictureSource()) {
  previous_ = vl::InstallPictureSource(this);
}

TFrameThumbnailSource::~TFrameThumbnailSource() {
  vl::InstallPictureSource(previous_);
}

vl::Bitmap32 TFrameThumbnailSource::LoadPicture(const std::string& fileName) {
  return inner_.LoadPicture(fileName);
}

vl::PictureToShow TFrameThumbnailSource::LoadPictureToShow(const std::string& fileName, int boxWidth,
                                                           int boxHeight) {
  if (boxWidth <= 0 || boxHeight <= 0) return inner_.LoadPictureToShow(fileName, boxWidth, boxHeight);
  const TFramePictureKey key = FramePictureKey(fileName, QSize(boxWidth, boxHeight), scale_);
  const TFramePicture* kept = cache_.Find(key);
  if (kept == nullptr) kept = &cache_.Keep(key, Thumbnails().MakeFramePicture(key));
  // What cannot be read is loaded as without the thumbnail, which shows why.
  if (kept->Failed) return inner_.LoadPictureToShow(fileName, boxWidth, boxHeight);
  return kept->Shown;
}

vl::Bitmap32 TFrameThumbnailSource::NodePicture(TPrjData* project, int nodeIndex) {
  return inner_.NodePicture(project, nodeIndex);
}

vl::Bitmap32 TFrameThumbnailSource::TextPicture(const std::string& text) {
  return inner_.TextPicture(text);
}

bool TFrameThumbnailSource::PlainTextOnly() const {
  return inner_.PlainTextOnly();
}

TFramePictureCache* CurrentFramePictures() {
  return currentPass;
}

TFramePicturePass::TFramePicturePass(TFramePictureCache& cache) : previous_(currentPass) {
  currentPass = &cache;
}

TFramePicturePass::~TFramePicturePass() {
  currentPass = previous_;
}

}  // namespace vl::browsers
