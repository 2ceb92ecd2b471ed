/*
 * Builds small picture files byte by byte in memory, each drawing the same 16 x 16 checkerboard
 * where its format allows, so loader tests can compare what they decode with Checker().
 * CheckerBlack decides every pixel, PutBE writes the big-endian counts and sizes, and PngChunk
 * with Crc32 frames the chunks the MNG needs.
 */
#include "PictureFixtures.h"

#include <cstdint>
#include <cstdio>
#include <utility>

namespace vl::test {

namespace {

// Appends the low `bytes` bytes of value, most significant first; PutBE(out, 16, 2) adds 0x00
// 0x10.
void PutBE(std::string& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Bitwise CRC-32 as PNG chunks use it; 0u - (crc & 1u) is all ones when the low bit is set, so the
// polynomial is applied without a branch.
std::uint32_t Crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

// The length counts the data only, while the CRC covers the type and the data.
std::string PngChunk(const std::string& type, const std::string& data) {
  std::string out;
  PutBE(out, static_cast<std::uint32_t>(data.size()), 4);
  out += type + data;
  PutBE(out, Crc32(type + data), 4);
  return out;
}

// Squares of 4 x 4 with (0, 0) black: x = 5, y = 0 gives (1 + 0) % 2 = 1, so white.
bool CheckerBlack(int x, int y) {
  return ((x / 4) + (y / 4)) % 2 == 0;
}

}  // namespace

Bitmap32 Checker() {
  Bitmap32 b(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) b.SetPixel(x, y, CheckerBlack(x, y) ? 0xFF000000u : 0xFFFFFFFFu);
  return b;
}

std::string XbmFile() {
  std::string out = "#define t_width 16\n#define t_height 16\nstatic char t_bits[] = {\n";
  for (int y = 0; y < 16; ++y)
    for (int byte = 0; byte < 2; ++byte) {
      int bits = 0;
      for (int i = 0; i < 8; ++i)
        if (CheckerBlack(byte * 8 + i, y)) bits |= 1 << i;  // least significant bit first, 1 = black
      char text[16];
      std::snprintf(text, sizeof text, "0x%02x,", bits);
      out += text;
    }
  out += "};\n";
  return out;
}

std::string RasFile() {
  std::string out;
  // Eight big-endian header words; the fifth is the pixel data's length, 768 bytes.
  for (std::uint32_t v : {0x59a66a95u, 16u, 16u, 24u, 16u * 16u * 3u, 1u, 0u, 0u}) PutBE(out, v, 4);
  // Every channel is 0 or 0xFF, so the channel order cannot change the colours.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) out.append(3, CheckerBlack(x, y) ? '\0' : '\xFF');  // B, G, R
  return out;
}

std::string KoalaFile() {
  std::string out("\x00\x60", 2);  // load address
  // With the two load-address bytes and the 2001 bytes after the bitmap, the file is 10003 bytes.
  for (int i = 0; i < 8000; ++i) out.push_back(static_cast<char>(i % 7 == 0 ? 0x1B : 0xE4));
  out.append(1000, '\x21');  // screen colours
  out.append(1000, '\x05');  // colour memory
  out.push_back('\x00');     // background
  return out;
}

std::string CutFile() {
  std::string out("\x04\x00\x02\x00\x00\x00", 6);
  for (int y = 0; y < 2; ++y) out += std::string("\x04\x00\x84", 3) + (y ? '\xC8' : '\x0A') + '\0';
  return out;
}

std::string IlbmFile() {
  std::string bmhd;
  PutBE(bmhd, 16, 2);
  PutBE(bmhd, 16, 2);
  PutBE(bmhd, 0, 4);                           // x, y
  bmhd += std::string("\x01\x00\x00\x00", 4);  // one plane, no mask, no compression
  PutBE(bmhd, 0, 2);
  bmhd += std::string("\x0A\x0B", 2);
  PutBE(bmhd, 16, 2);
  PutBE(bmhd, 16, 2);
  const std::string cmap("\xFF\xFF\xFF\x00\x00\x00", 6);  // index 0 white, 1 black
  std::string body;
  for (int y = 0; y < 16; ++y)
    for (int byte = 0; byte < 2; ++byte) {
      int bits = 0;
      for (int i = 0; i < 8; ++i)
        if (CheckerBlack(byte * 8 + i, y)) bits |= 0x80 >> i;
      body.push_back(static_cast<char>(bits));
    }
  std::string form = "ILBM";
  // Each chunk is its id, the big-endian length of its data, then the data: BMHD 20 bytes, CMAP 6,
  // BODY 32.
  for (const auto& [id, data] :
       {std::pair<std::string, std::string>{"BMHD", bmhd}, {"CMAP", cmap}, {"BODY", body}}) {
    form += id;
    PutBE(form, static_cast<std::uint32_t>(data.size()), 4);
    form += data;
  }
  // The FORM length covers the ILBM id and all chunks, not the FORM id or the length itself.
  std::string out = "FORM";
  PutBE(out, static_cast<std::uint32_t>(form.size()), 4);
  return out + form;
}

std::string MngFile(const std::string& png) {
  std::string mhdr;
  for (std::uint32_t v : {16u, 16u, 1u, 0u, 1u, 0u, 1u})
    PutBE(mhdr, v, 4);  // size, ticks, counts, simple profile
  // png.substr(8) drops the PNG's 8-byte signature and keeps its chunks, so the argument must be a
  // whole PNG file.
  return std::string("\x8AMNG\r\n\x1A\n", 8) + PngChunk("MHDR", mhdr) + png.substr(8) + PngChunk("MEND", "");
}

std::string PcdFile() {
  // 0x30000 bytes come before the base picture, then 768 x 512 pixels at 1.5 bytes each, 589824
  // bytes.
  std::string out(0x30000 + 768 * 512 * 3 / 2, '\x80');
  out[72] = 0;  // landscape
  return out;
}

}  // namespace vl::test
