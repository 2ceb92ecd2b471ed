/*
 * Builds BMP files as byte strings for the reader tests. Le16 and Le32 write little-endian
 * integers and BmpPalette writes colour entries. BmpFile assembles the 14-byte file header, one of
 * the header versions, optional bit masks, the palette and the pixel bytes. BmpV5WithAlpha
 * flattens a Bitmap32 into bottom-up 32-bit rows and hands them to BmpFile.
 */
#include "BmpFixtures.h"

namespace vl::test {

std::string Le16(unsigned value) {
  // The low byte comes first and bits above 16 are dropped, so 0x1234 gives 0x34, 0x12.
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string Le32(std::uint32_t value) {
  // The low half is written first, so 0x00FF0000 becomes 00 00 FF 00.
  return Le16(value & 0xFFFF) + Le16(value >> 16);
}

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  // Each value is cut to one byte, so callers pass 0 to 255.
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string BmpPalette(std::initializer_list<Color32> colours, bool core) {
  std::string s;
  for (Color32 c : colours) {
    s += static_cast<char>(BlueOf(c));
    s += static_cast<char>(GreenOf(c));
    s += static_cast<char>(RedOf(c));
    // Info-style entries take 4 bytes and core entries 3. The colour's own alpha is never written.
    if (!core) s += '\0';
  }
  return s;
}

std::string BmpFile(const BmpLayout& layout, const std::string& palette, const std::string& pixels) {
  std::string header = Le32(layout.headerSize);
  if (layout.headerSize == kBmpCore) {
    // The core header holds only 16-bit sizes, so a negative height is written as its 16-bit two's
    // complement.
    header += Le16(static_cast<unsigned>(layout.width)) + Le16(static_cast<unsigned>(layout.height));
    header += Le16(1) + Le16(static_cast<unsigned>(layout.bits));
  } else {
    header +=
        Le32(static_cast<std::uint32_t>(layout.width)) + Le32(static_cast<std::uint32_t>(layout.height));
    header += Le16(1) + Le16(static_cast<unsigned>(layout.bits));
    header += Le32(layout.compression) + Le32(static_cast<std::uint32_t>(pixels.size()));
    // The colour count assumes 4-byte palette entries. A 16-byte palette gives 4.
    header += Le32(2835) + Le32(2835) + Le32(static_cast<std::uint32_t>(palette.size() / 4)) + Le32(0);
    std::string masks;
    const bool bitFields = layout.compression == 3 || layout.compression == 6;
    // Headers larger than info always carry all four masks. The info header gets 4 with
    // compression 6, 3 with compression 3, and none otherwise. For info, the masks follow the 40
    // bytes, giving 52 with three masks. For later headers they sit inside and the resize pads to
    // the full size.
    const std::size_t count = layout.headerSize > kBmpInfo ? 4
                              : layout.compression == 6    ? 4
                              : bitFields                  ? 3
                                                           : 0;
    for (std::size_t i = 0; i < count; ++i) masks += Le32(layout.masks[i]);
    header += masks;
    // The rest of the later headers (colour space, end points, gamma, intent, profile) stays zero.
    if (header.size() < layout.headerSize) header.resize(layout.headerSize, '\0');
  }
  // Pixel data starts after the 14-byte file header, the header and the palette. The file size
  // stored after "BM" is that offset plus the pixel bytes.
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + header.size() + palette.size());
  return "BM" + Le32(offset + static_cast<std::uint32_t>(pixels.size())) + Le32(0) + Le32(offset) + header +
         palette + pixels;
}

std::string BmpV5WithAlpha(const Bitmap32& picture) {
  std::string pixels;
  // Rows go bottom row first to match the positive height, each pixel as a little-endian 32-bit
  // value.
  for (int y = picture.Height() - 1; y >= 0; --y)
    for (int x = 0; x < picture.Width(); ++x) pixels += Le32(picture.Pixel(x, y));
  // Compression 3 with masks for red, green, blue and alpha in the top byte.
  return BmpFile(
      {kBmpV5, picture.Width(), picture.Height(), 32, 3, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
      "", pixels);
}

}  // namespace vl::test
