/*
 * Converts pictures to 8-bit indexed QImages through Qt and keeps one process-wide merged palette.
 * Each picture goes first to 32-bit RGB, then to Format_Indexed8 with diffuse dithering. The two
 * Bitmap functions only add assertions before calling PictureTo8BitBitmap. LoadMergedPalette fills
 * the palette that MergedPalette hands out.
 */
#include "platform/kestroGfxConv.h"

#include <cstdint>
#include <memory>

#include "pool/Assert.h"
#include "pool/RegularFile.h"

namespace {

std::unique_ptr<vl::Palette>& TheMergedPalette() {
  // A function-local static, created on first use; once set, it is never replaced.
  static std::unique_ptr<vl::Palette> palette;
  return palette;
}

}  // namespace

QImage PictureTo8BitBitmap(const QImage& Picture, const vl::Palette* Palette) {
  if (Picture.isNull()) return {};
  const QImage source = Picture.convertToFormat(QImage::Format_RGB32);
  // An empty palette is treated like none, and Qt builds the colours from the picture.
  if (Palette && !Palette->isEmpty())
    return source.convertToFormat(QImage::Format_Indexed8, *Palette, Qt::DiffuseDither);
  return source.convertToFormat(QImage::Format_Indexed8, Qt::DiffuseDither);
}

QImage BitmapTo8BitBitmap(const QImage& Bitmap, const vl::Palette* Palette) {
  VL_ASSERT(Bitmap.format() != QImage::Format_Indexed8, "The bitmap is 8-bit already");
  return PictureTo8BitBitmap(Bitmap, Palette);
}

QImage BitmapTo8BitWithPalette(const QImage& Bitmap, const vl::Palette* Palette) {
  VL_ASSERT(!Palette || !Palette->isEmpty(), "The palette for the 8-bit copy is empty");
  return PictureTo8BitBitmap(Bitmap, Palette);
}

void LoadMergedPalette(const std::string& FileName) {
  auto& merged = TheMergedPalette();
  if (merged) return;
  // Read only as a regular file: a FIFO under the name would hold the caller for good.
  std::string bytes;
  vl::RegularFile file = vl::RegularFile::Open(FileName);
  // A failed or over-limit read leaves the palette null, so a later call tries again.
  if (file.ReadAll(bytes, std::int64_t{1} << 30) != vl::RegularFile::ReadResult::Ok) return;
  QImage picture;
  picture.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
  // Undecodable data, or a picture without a colour table, leaves no palette.
  if (picture.colorCount() > 0) merged = std::make_unique<vl::Palette>(picture.colorTable());
}

const vl::Palette* MergedPalette() {
  return TheMergedPalette().get();
}
