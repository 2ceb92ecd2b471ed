#include "editor/main/Artwork_VL.h"

#include <cstddef>

namespace vl::artwork {
extern const unsigned char kSplashPng[];
extern const std::size_t kSplashPngSize;
extern const unsigned char kSidePng[];
extern const std::size_t kSidePngSize;
extern const unsigned char kIconPng[];
extern const std::size_t kIconPngSize;
}  // namespace vl::artwork

namespace {
QImage Decode(const unsigned char* bytes, std::size_t size) {
  return QImage::fromData(bytes, static_cast<int>(size), "PNG");
}
}  // namespace

QImage SplashArtwork() {
  return Decode(vl::artwork::kSplashPng, vl::artwork::kSplashPngSize);
}
QImage SideArtwork() {
  return Decode(vl::artwork::kSidePng, vl::artwork::kSidePngSize);
}
QImage ProgramIconArtwork() {
  return Decode(vl::artwork::kIconPng, vl::artwork::kIconPngSize);
}
