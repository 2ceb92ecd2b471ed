#pragma once
// The pictures of a complex slide's thumbnail. The thumbnail draws the frame at its own small scale, so
// a picture the frame shows shrunk to fit into an object's box is needed only at that scale: a JPEG is
// decoded at the DCT scale that still covers the fit at the thumbnail's scale (as the image machine's
// fitted load does), any other picture is shrunk to it once decoded. The small picture stands for the
// picture fitted to the box, so the object lays it out as it would the whole decode.
//
// A pass over many slides keeps these pictures in a TFramePictureCache, so a picture shown by many
// slides is decoded once per pass; the strip has them decoded on its worker threads
// (DecodeFramePicture, any thread) before it draws a slide, and while a TFrameThumbnailSource lives,
// the frame being drawn takes its pictures from the cache (decoding here what is missing). Everything
// else (pictures not shrunk to fit, linked nodes, texts, pictures that cannot be read) passes to the
// source that was installed before. The cache and the source belong to the main thread, as the model
// does.

#include <QSize>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/browsers/ThumbnailCache.h"
#include "model/MediaObject_VL.h"

class TFrameNodeData;

namespace vl::browsers {

// One picture of a thumbnail: the file (as its stamp is) shown shrunk to fit into Box, the object's
// size, in a frame drawn at Scale.
struct TFramePictureKey {
  std::string Path;
  FileStamp Stamp;
  QSize Box;
  double Scale = 1;

  bool operator==(const TFramePictureKey& other) const;
};

// The key of a file's picture (its stamp read now).
TFramePictureKey FramePictureKey(const std::string& path, QSize box, double scale);

// What the thumbnail gets for a key: the small picture and the fit it stands for, or Failed with the
// reason when the file cannot be read (the installed source then loads it and draws its error).
struct TFramePicture {
  vl::PictureToShow Shown;
  bool Failed = false;
  std::string Error;
};

// Decodes the picture of a key; any thread (a decoder of its own, no shared state).
TFramePicture DecodeFramePicture(const TFramePictureKey& key);

// The keys of the pictures the frame's objects show shrunk to fit, for a thumbnail at scale (in the
// order of the objects; a picture shown twice in the same box once).
std::vector<TFramePictureKey> FramePictureKeys(TFrameNodeData& frame, double scale);

class TFramePictureCache {
 public:
  // Pictures over the bound (in bytes of pixels) push out the ones used longest ago.
  explicit TFramePictureCache(std::size_t boundBytes = std::size_t{48} << 20);
  // The picture of the key; null when not kept (a key of a file whose stamp changed since drops the
  // old picture).
  const TFramePicture* Find(const TFramePictureKey& key);
  const TFramePicture& Keep(const TFramePictureKey& key, TFramePicture picture);
  int Count() const { return static_cast<int>(entries_.size()); }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Entry {
    TFramePictureKey Key;
    TFramePicture Picture;
  };
  void Drop(std::list<Entry>::iterator entry);
  std::list<Entry> entries_;  // most recently used first
  // The entries of each file, so that a pass over many slides finds a picture at once.
  std::unordered_multimap<std::string, std::list<Entry>::iterator> byPath_;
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
