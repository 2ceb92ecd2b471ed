#pragma once
// Conversion of pictures to 8-bit paletted bitmaps, and the one merged palette of the authoring
// program. Both serve displays of 256 colours; on the displays of today they are called only where
// a caller asks for an 8-bit copy explicitly.

#include <QImage>
#include <QList>
#include <string>

namespace vl {
// A palette of up to 256 colours, as QImage colour tables hold them.
using Palette = QList<QRgb>;
}  // namespace vl

// A new 8-bit (QImage::Format_Indexed8) copy of Picture. With a palette the pixels are mapped to its
// colours (the result carries exactly that palette); without one a palette is built from the
// picture. A null picture gives a null image.
QImage PictureTo8BitBitmap(const QImage& Picture, const vl::Palette* Palette);
// PictureTo8BitBitmap of a bitmap that must not be 8-bit already (EAssertionFailed).
QImage BitmapTo8BitBitmap(const QImage& Bitmap, const vl::Palette* Palette);
// An 8-bit copy of Bitmap; a given palette must not be empty (EAssertionFailed).
QImage BitmapTo8BitWithPalette(const QImage& Bitmap, const vl::Palette* Palette);

// Builds the merged palette once per process from the colour table of the picture FileName (a
// picture without one, or one that cannot be read, leaves no palette). Later calls do nothing.
void LoadMergedPalette(const std::string& FileName);
// The merged palette, or null when none was built.
const vl::Palette* MergedPalette();
