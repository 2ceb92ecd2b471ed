#include "editor/browsers/FrameThumbnailPictures.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <utility>

#include "platform/kestroGfxUtils.h"
#include "platform/picture/JpegHeader.h"

namespace vl::browsers {

namespace {

TFramePictureCache* currentPass = nullptr;

// The size a JPEG is seen at, from its header; 0 x 0 for any other file or a header not read.
QSize JpegSizeOf(const std::string& fileName) {
  const std::size_t dot = fileName.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : fileName.substr(dot);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext != ".jpg" && ext != ".jpeg") return {};
  std::ifstream header(fileName, std::ios::binary);
  int width = 0, height = 0;
  vl::picture::OrientedJpegSize(vl::picture::ReadJpegHeader(header), width, height);
  return width > 0 && height > 0 ? QSize(width, height) : QSize();
}

std::size_t PixelBytes(const vl::Bitmap32& picture) {
  return static_cast<std::size_t>(picture.Width()) * static_cast<std::size_t>(picture.Height()) * 4;
}

}  // namespace

TFramePictureCache::TFramePictureCache(std::size_t boundBytes) : bound_(boundBytes) {}

const vl::Bitmap32* TFramePictureCache::Find(const std::string& path, const FileStamp& stamp, QSize box) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->Path != path || it->Box != box) continue;
    if (it->Stamp.Size != stamp.Size || it->Stamp.Modified != stamp.Modified) {
      // The file changed since: its old picture is of no use any more.
      bytes_ -= PixelBytes(it->Picture);
      entries_.erase(it);
      return nullptr;
    }
    entries_.splice(entries_.begin(), entries_, it);
    return &entries_.front().Picture;
  }
  return nullptr;
}

const vl::Bitmap32& TFramePictureCache::Keep(const std::string& path, const FileStamp& stamp, QSize box,
                                             vl::Bitmap32 picture) {
  bytes_ += PixelBytes(picture);
  entries_.push_front(Entry{path, stamp, box, std::move(picture)});
  // The newest stays even when it alone is over the bound: the caller holds a reference to it.
  while (bytes_ > bound_ && entries_.size() > 1) {
    bytes_ -= PixelBytes(entries_.back().Picture);
    entries_.pop_back();
  }
  return entries_.front().Picture;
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
  // The object lays the picture out at the size the whole decode would have had, the fitted one: only
  // the header tells that size, and only a JPEG's is read. Any other file is loaded as without the
  // thumbnail.
  const QSize whole = JpegSizeOf(fileName);
  if (whole.isEmpty() || boxWidth <= 0 || boxHeight <= 0)
    return inner_.LoadPictureToShow(fileName, boxWidth, boxHeight);
  int fitWidth = whole.width(), fitHeight = whole.height();
  if (boxWidth < fitWidth || boxHeight < fitHeight)
    FitProportional(fitWidth, fitHeight, boxWidth, boxHeight, whole.width(), whole.height());
  fitWidth = std::max(fitWidth, 1);
  fitHeight = std::max(fitHeight, 1);
  // The fit as the thumbnail shows it, rounded up so the picture never has fewer pixels than that.
  const QSize box(std::max(1, static_cast<int>(std::ceil(fitWidth * scale_))),
                  std::max(1, static_cast<int>(std::ceil(fitHeight * scale_))));
  const FileStamp stamp = ReadFileStamp(fileName);
  const vl::Bitmap32* small = cache_.Find(fileName, stamp, box);
  if (small == nullptr) {
    ++cache_.Decodes;
    small = &cache_.Keep(fileName, stamp, box,
                         inner_.LoadPictureToShow(fileName, box.width(), box.height()).Picture);
  }
  // The small picture stands for the fitted one: the frame, drawn at the thumbnail's scale, shows it at
  // about the size it has.
  return {*small, {fitWidth, fitHeight}};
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
