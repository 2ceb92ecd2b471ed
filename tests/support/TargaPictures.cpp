/*
 * Builds an 8 x 6, 24-bit Targa file in a string: an 18-byte header followed by rows in stored
 * order.
 */
#include "TargaPictures.h"

namespace vl::test {

std::string TargaTopRedBottomBlue(bool topLeftOrigin) {
  constexpr int kW = 8, kH = 6;
  std::string file(18, '\0');
  file[2] = 2;  // true colour, uncompressed
  file[12] = kW;
  file[14] = kH;
  file[16] = 24;
  file[17] = topLeftOrigin ? 0x20 : 0;
  for (int stored = 0; stored < kH; ++stored) {
    // When stored bottom-up, picture row 5 is written first.
    const int row = topLeftOrigin ? stored : kH - 1 - stored;
    for (int x = 0; x < kW; ++x)
      file += row < kH / 2 ? std::string("\0\0\xFF", 3) : std::string("\xFF\0\0", 3);
  }
  return file;
}

}  // namespace vl::test
