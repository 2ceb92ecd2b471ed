#pragma once
// Bitmap files written byte by byte, in every header version and pixel layout the readers meet, so
// that a test names exactly the layout it checks.

#include <array>
#include <cstdint>
#include <string>

#include "platform/Bitmap32.h"

namespace vl::test {

// Header sizes of the versions a BMP file may carry.
constexpr std::uint32_t kBmpCore = 12, kBmpInfo = 40, kBmpV3 = 56, kBmpV4 = 108, kBmpV5 = 124;

struct BmpLayout {
  std::uint32_t headerSize = kBmpInfo;
  int width = 2;
  int height = 2;  // negative: rows stored top-down
  int bits = 24;
  std::uint32_t compression = 0;
  // Red, green, blue, alpha. Written after the plain info header for bit fields (three, or four
  // with compression 6), and inside every later header.
  std::array<std::uint32_t, 4> masks{};
};

// The file: headers, palette bytes (4 per entry, 3 with the core header) and pixel bytes as given.
std::string BmpFile(const BmpLayout& layout, const std::string& palette, const std::string& pixels);

// Palette entries as the file stores them: blue, green, red and a zero byte (none for the core header).
std::string BmpPalette(std::initializer_list<Color32> colours, bool core = false);

// The picture as a version 5 file of 32-bit pixels with bit fields and the alpha mask, rows bottom-up.
std::string BmpV5WithAlpha(const Bitmap32& picture);

// Little-endian byte strings.
std::string Le16(unsigned value);
std::string Le32(std::uint32_t value);
std::string Bytes(std::initializer_list<int> values);

}  // namespace vl::test
