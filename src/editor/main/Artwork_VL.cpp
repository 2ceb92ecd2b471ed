/*
 * Turns the PNG byte arrays compiled into the program into Qt images and icons. Each picture
 * function decodes its array through one helper, and a tool picture gathers each size found into
 * one icon.
 */
#include "editor/main/Artwork_VL.h"

#include <QPixmap>
#include <cstddef>

namespace vl::artwork {
extern const unsigned char kSplashPng[];
extern const std::size_t kSplashPngSize;
extern const unsigned char kSidePng[];
extern const std::size_t kSidePngSize;
extern const unsigned char kIconPng[];
extern const std::size_t kIconPngSize;
const unsigned char* ToolPicturePng(const char* name, int size, std::size_t* length);
}  // namespace vl::artwork

namespace {
// A failed decode gives a null QImage. The byte count is narrowed to int because QImage::fromData
// takes an int.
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

QIcon ToolPictureArtwork(const char* name) {
  QIcon icon;
  // Each of the two sizes that has bytes adds one pixmap, so the icon holds zero, one or two of
  // them. With none, the returned QIcon is null.
  for (int size : {16, 24}) {
    std::size_t length = 0;
    if (const unsigned char* png = vl::artwork::ToolPicturePng(name, size, &length))
      icon.addPixmap(QPixmap::fromImage(Decode(png, length)));
  }
  return icon;
}
