#include "platform/picture/PixelDataCheck.h"

#include <array>
#include <cstdint>

#include "platform/picture/PictureLimits.h"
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

namespace {

// The data sub-blocks of a GIF picture read as one stream of codes, least significant bit first.
class GifCodeReader {
 public:
  GifCodeReader(const std::string& bytes, std::size_t at) : bytes_(bytes), at_(at) {}

  // The next code of `bits` bits; false when the sub-blocks (or the file) end before it.
  bool Next(int bits, unsigned& code) {
    while (held_ < bits) {
      if (left_ == 0) {
        if (ended_ || at_ >= bytes_.size()) return false;
        left_ = static_cast<unsigned char>(bytes_[at_++]);
        if (left_ == 0) {
          ended_ = true;
          return false;
        }
      }
      if (at_ >= bytes_.size()) return false;
      buffer_ |= std::uint32_t{static_cast<unsigned char>(bytes_[at_++])} << held_;
      held_ += 8;
      --left_;
    }
    code = buffer_ & ((1u << bits) - 1u);
    buffer_ >>= bits;
    held_ -= bits;
    return true;
  }

 private:
  const std::string& bytes_;
  std::size_t at_;
  std::size_t left_ = 0;  // bytes left in the current sub-block
  bool ended_ = false;    // the empty sub-block that closes the data was read
  std::uint32_t buffer_ = 0;
  int held_ = 0;
};

}  // namespace

void CheckGifData(const std::string& bytes, const std::string& name) {
  const auto u8 = [&bytes](std::size_t at) { return static_cast<unsigned char>(bytes[at]); };
  if (bytes.size() < 13 || bytes.compare(0, 3, "GIF") != 0) return;
  std::size_t at = 13;
  if ((u8(10) & 0x80u) != 0) at += 3u << ((u8(10) & 7u) + 1u);
  // Extensions before the first picture: a label, then sub-blocks up to an empty one.
  for (;;) {
    if (at >= bytes.size()) CutShort(name);
    if (u8(at) == 0x2C) break;
    if (u8(at) != 0x21) return;  // the trailer, or what the decoder judges itself
    at += 2;
    for (;;) {
      if (at >= bytes.size()) CutShort(name);
      const std::size_t length = u8(at);
      at += 1 + length;
      if (length == 0) break;
    }
  }
  if (at + 11 > bytes.size()) CutShort(name);
  const std::uint64_t width = Word(bytes, at + 5), height = Word(bytes, at + 7);
  CheckPictureSize(static_cast<std::int64_t>(width), static_cast<std::int64_t>(height), name);
  const unsigned packed = u8(at + 9);
  at += 10;
  if ((packed & 0x80u) != 0) at += 3u << ((packed & 7u) + 1u);
  if (at >= bytes.size()) CutShort(name);
  const unsigned minimum = u8(at);
  if (minimum < 1 || minimum > 11) return;
  GifCodeReader reader(bytes, at + 1);

  // The pixels each code stands for: one for the roots, one more than its predecessor for each
  // entry added. The table and the code width grow as every GIF decoder grows them.
  const unsigned clear = 1u << minimum, end = clear + 1;
  constexpr unsigned kTableSize = 4096;
  std::array<std::uint32_t, kTableSize> length{};
  unsigned next = clear + 2;
  int bits = static_cast<int>(minimum) + 1;
  std::uint32_t previous = 0;  // the length of the last code's pixels; 0 right after a clear
  const std::uint64_t pixels = width * height;
  std::uint64_t covered = 0;
  while (covered < pixels) {
    unsigned code = 0;
    if (!reader.Next(bits, code) || code == end) CutShort(name);
    if (code == clear) {
      next = clear + 2;
      bits = static_cast<int>(minimum) + 1;
      previous = 0;
      continue;
    }
    std::uint32_t count = 0;
    if (code < clear)
      count = 1;
    else if (code < next && previous != 0)
      count = length[code];
    else if (code == next && previous != 0)
      count = previous + 1;
    else
      CutShort(name);  // a code the table does not hold yet: the decoder stops there
    if (previous != 0 && next < kTableSize) {
      length[next++] = previous + 1;
      if (next == (1u << bits) && bits < 12) ++bits;
    }
    covered += count;
    previous = count;
  }
}

}  // namespace vl::picture
