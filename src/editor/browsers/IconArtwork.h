#pragma once
// The pictures an icon view draws besides thumbnails: the built-in thumbnails of nodes without a
// picture (91 x 90) and the four 11 x 11 caption marks. Drawn once, on first use.

#include <QImage>

namespace vl::browsers {

// Built-in thumbnail indexes.
enum BuiltInThumb {
  kThumbMidi = 0,
  kThumbMenu = 1,
  kThumbImage = 2,
  kThumbFrame = 3,
  kThumbSlide = 4,
  kThumbWave = 6,
  kThumbMp3 = 7
};
enum class IconMark { OneToOne, Used, ShortCut, Recurse };

const QImage& BuiltInThumbnail(int index);
const QImage& MarkPicture(IconMark mark);
QSize BuiltInThumbnailSize();
QSize MarkSize();

}  // namespace vl::browsers
