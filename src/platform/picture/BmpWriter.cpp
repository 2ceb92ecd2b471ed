/*
 * Writes a Bitmap32 as a 32-bit BI_RGB bitmap: a 54-byte header (a 14-byte file header plus a
 * 40-byte info header), then the rows from the bottom up. Each Color32 is stored as four
 * little-endian bytes. WriteBmp32 hands the header and then each row to the sink in turn, and
 * EncodeBmp32 collects them into one string.
 */
#include "platform/picture/BmpWriter.h"

#include <cstdint>

#include "pool/Assert.h"

namespace vl::picture {

namespace {
void PutLE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

void WriteBmp32(const Bitmap32& bitmap, const ByteSink& sink) {
  VL_ASSERT(!bitmap.Empty(), "A BMP needs at least one pixel");
  const std::uint32_t headerSize = 14 + 40;
  // At four bytes a pixel, each row is already a multiple of four bytes, so no padding is needed.
  // For example, 100 by 50 pixels gives 20000 bytes and a file of 20054.
  const std::uint64_t imageSize = std::uint64_t{4} * bitmap.Width() * bitmap.Height();
  std::string out;
  out += "BM";
  PutLE(out, static_cast<std::uint32_t>(headerSize + imageSize), 4);
  PutLE(out, 0, 4);  // reserved
  PutLE(out, headerSize, 4);
  PutLE(out, 40, 4);  // BITMAPINFOHEADER
  PutLE(out, static_cast<std::uint32_t>(bitmap.Width()), 4);
  PutLE(out, static_cast<std::uint32_t>(bitmap.Height()), 4);  // positive: bottom-up
  PutLE(out, 1, 2);                                            // planes
  PutLE(out, 32, 2);                                           // bits per pixel
  PutLE(out, 0, 4);                                            // BI_RGB
  PutLE(out, static_cast<std::uint32_t>(imageSize), 4);
  PutLE(out, 3780, 4);  // 96 DPI in pixels per metre
  PutLE(out, 3780, 4);
  PutLE(out, 0, 4);  // colours used
  PutLE(out, 0, 4);  // important colours
  sink(out);
  // One buffer, sized for a single row, is cleared and reused for every row.
  out.reserve(std::size_t{4} * static_cast<std::size_t>(bitmap.Width()));
  for (int y = bitmap.Height() - 1; y >= 0; --y) {
    out.clear();
    const Color32* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) PutLE(out, row[x], 4);  // B, G, R, A
    sink(out);
  }
}

std::string EncodeBmp32(const Bitmap32& bitmap) {
  std::string out;
  // The whole file is reserved up front, so appending rows never reallocates.
  out.reserve(54 + std::size_t{4} * static_cast<std::size_t>(bitmap.Width()) *
                       static_cast<std::size_t>(bitmap.Height()));
  WriteBmp32(bitmap, [&out](std::string_view bytes) { out.append(bytes); });
  return out;
}

}  // namespace vl::picture
