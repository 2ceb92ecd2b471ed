/*
 * Builds test pictures and damaged files from them: a picture whose pixels differ from their
 * neighbours, as JPEG or PNG; copies cut to a fraction of their bytes; and a bitmap whose header
 * promises far more pixels than it holds.
 */
#include "DamagedPictures.h"

#include <QBuffer>
#include <QImageWriter>
#include <cstdint>

#include "JpegFixtures.h"

namespace vl::test {

namespace {

std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
  return out;
}

}  // namespace

Bitmap32 BusyPicture(int width, int height) {
  Bitmap32 picture(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      picture.SetPixel(
          x, y, Color32FromARGB(255, (x * 37 + y * 11) & 0xFF, (x * y * 7) & 0xFF, (x ^ y) * 5 & 0xFF));
  return picture;
}

std::string BusyJpeg() {
  return RgbJpeg(BusyPicture());
}

std::string BusyPng() {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "png");
  writer.write(BusyPicture().ToQImage());
  return buffer.data().toStdString();
}

std::string CutShort(const std::string& bytes, double kept) {
  // 1000 bytes with kept 0.6 keep the first 600; the product is truncated toward zero.
  return bytes.substr(0, static_cast<std::size_t>(static_cast<double>(bytes.size()) * kept));
}

std::string CutShortBmp(int width, int height) {
  constexpr std::uint32_t kSize = 154, kPixelsAt = 54;
  const std::string header = "BM" + Le(kSize, 4) + Le(0, 4) + Le(kPixelsAt, 4) + Le(40, 4) +
                             Le(static_cast<std::uint32_t>(width), 4) +
                             Le(static_cast<std::uint32_t>(height), 4) + Le(1, 2) + Le(24, 2) + Le(0, 4) +
                             Le(0, 4) + Le(2835, 4) + Le(2835, 4) + Le(0, 4) + Le(0, 4);
  // The header comes to 54 bytes, matching kPixelsAt, so 100 filler bytes follow, far short of the
  // 8000 x 8000 x 3 the header claims by default.
  return header + std::string(kSize - header.size(), '\x40');
}

}  // namespace vl::test
