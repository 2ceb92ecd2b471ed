#pragma once
// The pictures of a complex slide's thumbnail: while a TFrameThumbnailSource lives, the objects of the
// frame being rendered get their pictures from it. A picture shown shrunk to fit is decoded for the
// thumbnail's scale (a JPEG at the DCT scale that still covers the object's box at that scale, as the
// image machine's fitted load does) instead of the frame's; it stands for the picture fitted to the
// box, so the object lays it out as it would the whole decode, and the frame drawn at the thumbnail's
// scale shows it at about the size it was decoded. What a pass over many
// slides decodes is kept in a TFramePictureCache, so a picture shown by many slides is decoded once per
// pass. Everything else (pictures not shrunk to fit, linked nodes, texts) passes to the source that was
// installed before. Main thread only, as the model is.

#include <QSize>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>

#include "editor/browsers/ThumbnailCache.h"
#include "model/MediaObject_VL.h"

namespace vl::browsers {

class TFramePictureCache {
 public:
  // Pictures over the bound (in bytes of pixels) push out the ones used longest ago.
  explicit TFramePictureCache(std::size_t boundBytes = std::size_t{48} << 20);
  // The picture of path (as its stamp is now) decoded for box; null when not kept.
  const vl::Bitmap32* Find(const std::string& path, const FileStamp& stamp, QSize box);
  const vl::Bitmap32& Keep(const std::string& path, const FileStamp& stamp, QSize box, vl::Bitmap32 picture);
  int Count() const { return static_cast<int>(entries_.size()); }
  std::size_t Bytes() const { return bytes_; }
  // Decodes made through sources using this cache (what a pass cost).
  int Decodes = 0;

 private:
  struct Entry {
    std::string Path;
    FileStamp Stamp;
    QSize Box;
    vl::Bitmap32 Picture;
  };
  std::list<Entry> entries_;  // most recently used first
  std::size_t bytes_ = 0;
  std::size_t bound_;
};

class TFrameThumbnailSource : public vl::ObjectPictureSource {
 public:
  // scale: the thumbnail's size over the frame's (at most 1); cache: the pass's pictures, which must
  // outlive the source.
  TFrameThumbnailSource(TFramePictureCache& cache, double scale);
  ~TFrameThumbnailSource() override;
  TFrameThumbnailSource(const TFrameThumbnailSource&) = delete;
  TFrameThumbnailSource& operator=(const TFrameThumbnailSource&) = delete;

  vl::Bitmap32 LoadPicture(const std::string& fileName) override;
  vl::PictureToShow LoadPictureToShow(const std::string& fileName, int boxWidth, int boxHeight) override;
  vl::Bitmap32 NodePicture(TPrjData* project, int nodeIndex) override;
  vl::Bitmap32 TextPicture(const std::string& text) override;
  bool PlainTextOnly() const override;

 private:
  TFramePictureCache& cache_;
  double scale_;
  vl::ObjectPictureSource& inner_;
  vl::ObjectPictureSource* previous_ = nullptr;
};

// The cache of the pass running now (set by TFramePicturePass), else null.
TFramePictureCache* CurrentFramePictures();

// Marks a pass over many slides: their thumbnails share the cache while it lives.
class TFramePicturePass {
 public:
  explicit TFramePicturePass(TFramePictureCache& cache);
  ~TFramePicturePass();
  TFramePicturePass(const TFramePicturePass&) = delete;
  TFramePicturePass& operator=(const TFramePicturePass&) = delete;

 private:
  TFramePictureCache* previous_;
};

}  // namespace vl::browsers
