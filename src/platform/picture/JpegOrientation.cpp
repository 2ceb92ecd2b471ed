/*
 * Reads the EXIF orientation from the TIFF block of an Exif segment and turns a decoded picture
 * upright by it. ExifOrientation looks for tag 0x0112 in the first directory and falls back to 1
 * (as stored) on anything it cannot read. Oriented copies each seen pixel from its stored place,
 * using a base and two steps, and works in tiles.
 */
#include "platform/picture/JpegOrientation.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace vl::picture {

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
// TIFF type 3 is an unsigned 16-bit value, the only type accepted for the orientation.
constexpr std::uint16_t kShortType = 3;

// The TIFF block inside an Exif segment, read in its own byte order; every read is checked
// against the block's end.
class TiffBlock {
 public:
  TiffBlock(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

  // Must run before Word or Long, which use the byte order it sets; it needs 8 bytes for the
  // order, the magic 42 and the first directory's offset.
  bool ReadByteOrder() {
    if (size_ < 8) return false;
    if (data_[0] == 'I' && data_[1] == 'I')
      littleEndian_ = true;
    else if (data_[0] == 'M' && data_[1] == 'M')
      littleEndian_ = false;
    else
      return false;
    std::uint16_t magic = 0;
    return Word(2, magic) && magic == 42;
  }
  bool Word(std::size_t offset, std::uint16_t& value) const {
    // Checked as a difference, so a huge offset from the file fails instead of wrapping past the
    // end.
    if (offset > size_ || size_ - offset < 2) return false;
    const unsigned char* p = data_ + offset;
    value = littleEndian_ ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                          : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
    return true;
  }
  bool Long(std::size_t offset, std::uint32_t& value) const {
    std::uint16_t first = 0, second = 0;
    if (!Word(offset, first) || !Word(offset + 2, second)) return false;
    // Built from two words in the block's order: the low word comes first in little-endian.
    value = littleEndian_ ? (std::uint32_t{second} << 16) | first : (std::uint32_t{first} << 16) | second;
    return true;
  }

 private:
  const unsigned char* data_;
  std::size_t size_;
  bool littleEndian_ = true;
};

}  // namespace

int ExifOrientation(const unsigned char* payload, std::size_t size) {
  static const char kExifId[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (payload == nullptr || size < sizeof kExifId || std::memcmp(payload, kExifId, sizeof kExifId) != 0)
    return 1;
  // TIFF offsets count from the block's start, just after the 6-byte Exif id.
  TiffBlock tiff(payload + sizeof kExifId, size - sizeof kExifId);
  std::uint32_t ifd = 0;
  std::uint16_t count = 0;
  if (!tiff.ReadByteOrder() || !tiff.Long(4, ifd) || !tiff.Word(ifd, count)) return 1;
  // The count is at most 65535 and every entry is checked against the block's end.
  for (std::uint32_t i = 0; i < count; ++i) {
    // After the 2-byte count, each entry is 12 bytes (tag, type, count, value), so a short value
    // sits at entry + 8; with ifd 8, entry 1 starts at 22.
    const std::size_t entry = std::size_t{ifd} + 2 + std::size_t{12} * i;
    std::uint16_t tag = 0, type = 0, value = 0;
    if (!tiff.Word(entry, tag) || !tiff.Word(entry + 2, type)) return 1;
    if (tag != kOrientationTag) continue;
    // A malformed orientation entry gives 1 and ends the search.
    if (type != kShortType || !tiff.Word(entry + 8, value) || value < 1 || value > 8) return 1;
    return value;
  }
  return 1;
}

bool OrientationSwapsSides(int orientation) {
  return orientation >= 5 && orientation <= 8;
}

Bitmap32 Oriented(Bitmap32 picture, int orientation) {
  if (orientation < 2 || orientation > 8 || picture.Empty()) return picture;
  const std::ptrdiff_t w = picture.Width(), h = picture.Height();
  const bool swaps = OrientationSwapsSides(orientation);
  const int outW = static_cast<int>(swaps ? h : w), outH = static_cast<int>(swaps ? w : h);
  // The stored pixel of the seen pixel (x, y) is at base + x * stepX + y * stepY.
  std::ptrdiff_t base = 0, stepX = 1, stepY = w;
  // Example for 6 with stored 3x2: base 3, stepX -3, stepY 1, so seen (0,0) is stored (0,1), the
  // bottom-left pixel, and the output is 2x3.
  switch (orientation) {
    case 2:
      base = w - 1, stepX = -1, stepY = w;
      break;
    case 3:
      base = (h - 1) * w + w - 1, stepX = -1, stepY = -w;
      break;
    case 4:
      base = (h - 1) * w, stepX = 1, stepY = -w;
      break;
    case 5:
      base = 0, stepX = w, stepY = 1;
      break;
    case 6:
      base = (h - 1) * w, stepX = -w, stepY = 1;
      break;
    case 7:
      base = (h - 1) * w + w - 1, stepX = -w, stepY = -1;
      break;
    case 8:
      base = w - 1, stepX = w, stepY = -1;
      break;
    default:
      break;
  }
  Bitmap32 seen(outW, outH);
  const Color32* source = picture.Bits();
  Color32* target = seen.Bits();
  // Tiles keep the quarter turns' column reads within the cache.
  constexpr int kTile = 64;
  for (int tileY = 0; tileY < outH; tileY += kTile)
    for (int tileX = 0; tileX < outW; tileX += kTile) {
      const int endY = std::min(outH, tileY + kTile), endX = std::min(outW, tileX + kTile);
      for (int y = tileY; y < endY; ++y) {
        Color32* row = target + static_cast<std::ptrdiff_t>(y) * outW;
        // Offset of the tile's first pixel in this row; stepX then advances it.
        std::ptrdiff_t from = base + y * stepY + tileX * stepX;
        for (int x = tileX; x < endX; ++x, from += stepX) row[x] = source[from];
      }
    }
  return seen;
}

}  // namespace vl::picture
