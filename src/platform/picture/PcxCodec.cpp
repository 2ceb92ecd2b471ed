#include "platform/picture/PcxCodec.h"

#include <cstdint>

#include "pool/Assert.h"
#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

constexpr std::uint32_t kDcxSignature = 987654321;
constexpr int kDcxTableEntries = 1024;

void PutLE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::uint32_t GetLE32(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// PCX run-length encoding of one plane line: runs of up to 63 equal bytes as (0xC0 | count, value);
// a single byte below 0xC0 stands for itself.
void EncodeLine(std::string& out, const std::uint8_t* line, int length) {
  int i = 0;
  while (i < length) {
    int run = 1;
    while (i + run < length && run < 63 && line[i + run] == line[i]) ++run;
    if (run > 1 || line[i] >= 0xC0) out.push_back(static_cast<char>(0xC0 | run));
    out.push_back(static_cast<char>(line[i]));
    i += run;
  }
}

}  // namespace

std::string EncodePcx(const Bitmap32& bitmap) {
  VL_ASSERT(!bitmap.Empty(), "A PCX needs at least one pixel");
  VL_ASSERT(bitmap.Width() <= 65535 && bitmap.Height() <= 65535,
            "A PCX is at most 65535 pixels wide and high");
  const int bytesPerLine = bitmap.Width() + (bitmap.Width() & 1);  // even, as the format asks
  std::string out;
  out.push_back(10);  // manufacturer
  out.push_back(5);   // version 3.0 with palette information
  out.push_back(1);   // run-length encoding
  out.push_back(8);   // bits per pixel per plane
  PutLE(out, 0, 2);
  PutLE(out, 0, 2);
  PutLE(out, static_cast<std::uint32_t>(bitmap.Width() - 1), 2);
  PutLE(out, static_cast<std::uint32_t>(bitmap.Height() - 1), 2);
  PutLE(out, 96, 2);
  PutLE(out, 96, 2);
  out.append(48, '\0');  // EGA palette, unused at 24 bits
  out.push_back(0);      // reserved
  out.push_back(3);      // planes: red, green, blue
  PutLE(out, static_cast<std::uint32_t>(bytesPerLine), 2);
  PutLE(out, 1, 2);  // colour palette
  out.append(128 - out.size(), '\0');

  std::string plane(static_cast<std::size_t>(bytesPerLine), '\0');
  for (int y = 0; y < bitmap.Height(); ++y) {
    const Color32* row = bitmap.ScanLine(y);
    for (int shift : {16, 8, 0}) {
      for (int x = 0; x < bitmap.Width(); ++x) plane[x] = static_cast<char>((row[x] >> shift) & 0xFF);
      EncodeLine(out, reinterpret_cast<const std::uint8_t*>(plane.data()), bytesPerLine);
    }
  }
  return out;
}

std::string EncodeDcx(const Bitmap32& bitmap) {
  std::string out;
  PutLE(out, kDcxSignature, 4);
  const std::uint32_t firstPage = 4 + 4 * kDcxTableEntries;
  PutLE(out, firstPage, 4);
  out.append(4 * (kDcxTableEntries - 1), '\0');  // the table ends with a zero offset
  out += EncodePcx(bitmap);
  return out;
}

std::string DcxFirstPage(const std::string& bytes) {
  if (bytes.size() < 8 || GetLE32(bytes, 0) != kDcxSignature) throw Exception("This is no DCX file.");
  const std::uint32_t first = GetLE32(bytes, 4);
  if (first < 8 || first >= bytes.size()) throw Exception("The DCX file holds no page.");
  std::size_t end = bytes.size();
  const std::uint32_t second = bytes.size() >= 12 ? GetLE32(bytes, 8) : 0;
  if (second > first && second <= bytes.size()) end = second;
  return bytes.substr(first, end - first);
}

}  // namespace vl::picture
