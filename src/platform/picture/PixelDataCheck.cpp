#include "platform/picture/PixelDataCheck.h"

#include <cstdint>

#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

[[noreturn]] void CutShort(const std::string& name) {
  throw Exception("The picture \"" + name + "\" is damaged: the file ends before its pixels do.");
}

std::uint32_t Word(const std::string& b, std::size_t at) {
  return static_cast<unsigned char>(b[at]) | static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1]))
                                                 << 8;
}

}  // namespace

void CheckTargaData(const std::string& bytes, const std::string& name) {
  constexpr std::size_t kHeader = 18;
  if (bytes.size() < kHeader) CutShort(name);
  const auto u8 = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  const unsigned type = u8(2);
  const bool rle = type == 9 || type == 10 || type == 11;
  if (!rle && type != 1 && type != 2 && type != 3) return;
  const std::uint64_t width = Word(bytes, 12), height = Word(bytes, 14);
  const std::uint64_t pixelBytes = (u8(16) + 7u) / 8u;
  if (width == 0 || height == 0 || pixelBytes == 0) return;
  const std::uint64_t mapBytes = u8(1) == 1 ? std::uint64_t{Word(bytes, 5)} * ((u8(7) + 7u) / 8u) : 0;
  const std::uint64_t start = kHeader + u8(0) + mapBytes;
  const std::uint64_t size = bytes.size();
  const std::uint64_t pixels = width * height;
  if (!rle) {
    if (start > size || (size - start) / pixelBytes < pixels) CutShort(name);
    return;
  }
  // Each packet: a count byte, then one pixel repeated (high bit set) or that many raw pixels. Every
  // packet takes at least one byte, so the walk ends with the data.
  std::uint64_t at = start, covered = 0;
  while (covered < pixels) {
    if (at >= size) CutShort(name);
    const unsigned head = u8(static_cast<std::size_t>(at));
    const std::uint64_t count = (head & 0x7Fu) + 1u;
    at += 1 + ((head & 0x80u) != 0 ? pixelBytes : count * pixelBytes);
    if (at > size) CutShort(name);
    covered += count;
  }
}

void CheckPcxData(const std::string& bytes, const std::string& name) {
  constexpr std::size_t kHeader = 128;
  if (bytes.size() < kHeader) CutShort(name);
  const auto u8 = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  if (u8(0) != 0x0A) return;
  const std::int64_t width = std::int64_t{Word(bytes, 8)} - Word(bytes, 4) + 1;
  const std::int64_t height = std::int64_t{Word(bytes, 10)} - Word(bytes, 6) + 1;
  const std::uint64_t lineBytes = Word(bytes, 66), planes = u8(65);
  if (width <= 0 || height <= 0 || lineBytes == 0 || planes == 0) return;
  const std::uint64_t needed = lineBytes * planes * static_cast<std::uint64_t>(height);
  std::uint64_t end = bytes.size();
  // A 256-colour picture keeps its palette behind the pixels: a marker byte and 768 bytes.
  constexpr std::size_t kPalette = 769;
  if (u8(3) == 8 && planes == 1 && end >= kHeader + kPalette &&
      u8(static_cast<std::size_t>(end - kPalette)) == 0x0C)
    end -= kPalette;
  if (u8(2) != 1) {
    if ((end - kHeader) < needed) CutShort(name);
    return;
  }
  // Each step: a byte with its two top bits set and the value repeated that many times (low six
  // bits), or one literal byte. Every step takes at least one byte, so the walk ends with the data.
  std::uint64_t at = kHeader, decoded = 0;
  while (decoded < needed) {
    if (at >= end) CutShort(name);
    const unsigned b = u8(static_cast<std::size_t>(at));
    if ((b & 0xC0u) == 0xC0u) {
      if (at + 2 > end) CutShort(name);
      decoded += b & 0x3Fu;
      at += 2;
    } else {
      ++decoded;
      ++at;
    }
  }
}

}  // namespace vl::picture
