#include "platform/picture/BmpReader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "platform/picture/PictureLimits.h"
#include "pool/Exceptions.h"

namespace vl {

namespace {

constexpr std::uint32_t kRgb = 0;
constexpr std::uint32_t kRle8 = 1;
constexpr std::uint32_t kRle4 = 2;
constexpr std::uint32_t kBitFields = 3;
constexpr std::uint32_t kAlphaBitFields = 6;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
// From this size on (version 3, 4 and 5 headers) the header holds the red, green, blue and alpha masks.
constexpr std::uint32_t kHeaderWithMasksSize = 56;
constexpr std::uint32_t kLargestHeaderSize = 124;

[[noreturn]] void Refuse(const std::string& name, const std::string& reason) {
  throw Exception("The picture \"" + name + "\" is not a readable bitmap: " + reason + ".");
}

// Little-endian reads that refuse anything past the end of the bytes.
class ByteReader {
 public:
  ByteReader(const std::string& bytes, const std::string& name) : bytes_(bytes), name_(name) {}
  std::size_t Size() const { return bytes_.size(); }
  const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(bytes_.data()); }
  std::uint8_t U8(std::size_t at) const {
    Need(at, 1);
    return static_cast<std::uint8_t>(bytes_[at]);
  }
  std::uint16_t U16(std::size_t at) const {
    Need(at, 2);
    return static_cast<std::uint16_t>(Raw(at) | Raw(at + 1) << 8);
  }
  std::uint32_t U32(std::size_t at) const {
    Need(at, 4);
    return Raw(at) | Raw(at + 1) << 8 | Raw(at + 2) << 16 | Raw(at + 3) << 24;
  }
  void Need(std::size_t at, std::size_t count) const {
    if (at > bytes_.size() || count > bytes_.size() - at) Refuse(name_, "the file ends before its pixels do");
  }

 private:
  std::uint32_t Raw(std::size_t at) const { return static_cast<std::uint8_t>(bytes_[at]); }
  const std::string& bytes_;
  const std::string& name_;
};

// One colour channel of a packed pixel: where it sits and how wide it is.
struct Channel {
  std::uint32_t Mask = 0;
  int Shift = 0;
  std::uint64_t Max = 0;

  explicit Channel(std::uint32_t mask) : Mask(mask) {
    if (mask == 0) return;
    Shift = std::countr_zero(mask);
    Max = (std::uint64_t{1} << std::bit_width(mask >> Shift)) - 1;
  }
  int Of(std::uint32_t pixel) const {
    if (Max == 255) return static_cast<int>((pixel & Mask) >> Shift);  // the common byte-wide channel
    if (Max == 0) return 0;
    return static_cast<int>(((pixel & Mask) >> Shift) * 255 / Max);
  }
};

struct Header {
  std::int64_t Width = 0;
  std::int64_t Height = 0;  // rows, always positive
  bool TopDown = false;
  int Bits = 0;
  std::uint32_t Compression = kRgb;
  std::uint32_t ColoursUsed = 0;
  std::size_t PaletteAt = 0;
  std::size_t PaletteEntrySize = 4;
  std::size_t PixelsAt = 0;
  std::array<std::uint32_t, 4> Masks{};  // red, green, blue, alpha
};

Header ReadHeader(const ByteReader& in, const std::string& name) {
  if (in.Size() < kFileHeaderSize + 4 || in.U8(0) != 'B' || in.U8(1) != 'M')
    Refuse(name, "the file does not start as a bitmap");
  Header h;
  h.PixelsAt = in.U32(10);
  const std::uint32_t headerSize = in.U32(14);
  if (headerSize == kCoreHeaderSize) {
    h.Width = in.U16(18);
    h.Height = in.U16(20);
    h.Bits = in.U16(24);
    h.PaletteEntrySize = 3;
    h.PaletteAt = kFileHeaderSize + headerSize;
  } else if (headerSize >= kInfoHeaderSize && headerSize <= kLargestHeaderSize) {
    h.Width = static_cast<std::int32_t>(in.U32(18));
    const std::int64_t height = static_cast<std::int32_t>(in.U32(22));
    h.TopDown = height < 0;
    h.Height = height < 0 ? -height : height;
    h.Bits = in.U16(28);
    h.Compression = in.U32(30);
    h.ColoursUsed = in.U32(46);
    const bool bitFields = h.Compression == kBitFields || h.Compression == kAlphaBitFields;
    // The masks follow the plain info header, or lie inside the later headers at the same place:
    // three, or four with alpha; the later headers always hold the alpha mask.
    const std::size_t maskCount =
        headerSize >= kHeaderWithMasksSize || h.Compression == kAlphaBitFields ? 4 : 3;
    if (bitFields) {
      for (std::size_t i = 0; i < maskCount; ++i)
        h.Masks[i] = in.U32(kFileHeaderSize + kInfoHeaderSize + 4 * i);
    } else if (h.Bits == 32 && headerSize >= kHeaderWithMasksSize &&
               in.U32(kFileHeaderSize + kInfoHeaderSize + 12) == 0xFF000000u) {
      // Writers of the later headers that store plain 32-bit pixels with alpha in the fourth byte
      // say so in the alpha mask.
      h.Masks[3] = 0xFF000000u;
    }
    h.PaletteAt = kFileHeaderSize + headerSize;
    if (headerSize == kInfoHeaderSize && bitFields) h.PaletteAt += 4 * maskCount;
  } else {
    Refuse(name, "its header has an unknown size (" + std::to_string(headerSize) + ")");
  }

  const bool paletted = h.Bits == 1 || h.Bits == 4 || h.Bits == 8;
  const bool supported =
      (h.Compression == kRgb && (paletted || h.Bits == 16 || h.Bits == 24 || h.Bits == 32)) ||
      (h.Compression == kRle8 && h.Bits == 8) || (h.Compression == kRle4 && h.Bits == 4) ||
      ((h.Compression == kBitFields || h.Compression == kAlphaBitFields) && (h.Bits == 16 || h.Bits == 32));
  if (!supported)
    Refuse(name, std::to_string(h.Bits) + " bits per pixel with compression " +
                     std::to_string(h.Compression) + " is not supported");
  if (h.TopDown && (h.Compression == kRle8 || h.Compression == kRle4))
    Refuse(name, "a run-length encoded bitmap cannot be stored top-down");
  if (h.Compression == kRgb && h.Bits == 16) h.Masks = {0x7C00, 0x03E0, 0x001F, 0};
  if (h.Compression == kRgb && h.Bits == 32) h.Masks = {0xFF0000, 0x00FF00, 0x0000FF, h.Masks[3]};
  picture::CheckPictureSize(h.Width, h.Height, name);
  if (h.PixelsAt > in.Size()) Refuse(name, "its pixels start past the end of the file");
  return h;
}

std::vector<Color32> ReadPalette(const ByteReader& in, const Header& h) {
  std::vector<Color32> palette(std::size_t{1} << h.Bits, Color32FromARGB(255, 0, 0, 0));
  std::size_t count = palette.size();
  if (h.ColoursUsed != 0) count = std::min<std::size_t>(count, h.ColoursUsed);
  // Entries the file does not hold stay black.
  const std::size_t end = h.PixelsAt > h.PaletteAt ? h.PixelsAt : in.Size();
  if (end > h.PaletteAt)
    count = std::min(count, (std::min(end, in.Size()) - h.PaletteAt) / h.PaletteEntrySize);
  else
    count = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t at = h.PaletteAt + i * h.PaletteEntrySize;
    palette[i] = Color32FromARGB(255, in.U8(at + 2), in.U8(at + 1), in.U8(at));
  }
  return palette;
}

Bitmap32 ReadPlain(const ByteReader& in, const Header& h, const std::vector<Color32>& palette, BmpAlpha alpha,
                   const std::string& name) {
  const int width = static_cast<int>(h.Width);
  const int height = static_cast<int>(h.Height);
  const std::int64_t rowBits = h.Width * h.Bits;
  const std::int64_t stride = (rowBits + 31) / 32 * 4;
  const std::int64_t used = (rowBits + 7) / 8;
  // The last row may lack its padding; every byte a pixel needs must be there.
  const std::int64_t available = static_cast<std::int64_t>(in.Size() - h.PixelsAt);
  if (stride * (h.Height - 1) + used > available) Refuse(name, "the file ends before its pixels do");
  Bitmap32 out(width, height);
  const Channel r(h.Masks[0]), g(h.Masks[1]), b(h.Masks[2]);
  const Channel a(alpha == BmpAlpha::Keep ? h.Masks[3] : 0);
  const auto alphaOf = [&a](std::uint32_t p) { return a.Max == 0 ? 255 : a.Of(p); };
  bool anyVisible = false;
  // Every byte the pixels need was checked above, so the rows are read without further checks.
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* src =
        in.Data() + h.PixelsAt + static_cast<std::size_t>(stride) * static_cast<std::size_t>(row);
    Color32* line = out.ScanLine(h.TopDown ? row : height - 1 - row);
    switch (h.Bits) {
      case 1:
        for (int x = 0; x < width; ++x) line[x] = palette[(src[x / 8] >> (7 - x % 8)) & 1];
        break;
      case 4:
        for (int x = 0; x < width; ++x) line[x] = palette[(src[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0xF];
        break;
      case 8:
        for (int x = 0; x < width; ++x) line[x] = palette[src[x]];
        break;
      case 16:
        for (int x = 0; x < width; ++x) {
          const std::uint32_t p = src[2 * x] | std::uint32_t{src[2 * x + 1]} << 8;
          line[x] = Color32FromARGB(alphaOf(p), r.Of(p), g.Of(p), b.Of(p));
          anyVisible = anyVisible || AlphaOf(line[x]) != 0;
        }
        break;
      case 24:
        for (int x = 0; x < width; ++x, src += 3) line[x] = Color32FromARGB(255, src[2], src[1], src[0]);
        break;
      default:
        for (int x = 0; x < width; ++x, src += 4) {
          const std::uint32_t p =
              src[0] | std::uint32_t{src[1]} << 8 | std::uint32_t{src[2]} << 16 | std::uint32_t{src[3]} << 24;
          line[x] = Color32FromARGB(alphaOf(p), r.Of(p), g.Of(p), b.Of(p));
          anyVisible = anyVisible || AlphaOf(line[x]) != 0;
        }
        break;
    }
  }
  // Many writers declare an alpha mask and leave every alpha at 0; such a picture is meant opaque.
  if (a.Max != 0 && !anyVisible) {
    Color32* p = out.Bits();
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    for (std::size_t i = 0; i < count; ++i) p[i] |= 0xFF000000u;
  }
  return out;
}

// Run-length encoded pixels (8 or 4 bits per index). Pixels the runs do not reach keep palette
// entry 0; runs past the right edge or the top are clipped. Every step consumes at least two bytes,
// so the walk ends with the data.
Bitmap32 ReadRle(const ByteReader& in, const Header& h, const std::vector<Color32>& palette,
                 const std::string& name) {
  const int width = static_cast<int>(h.Width);
  const int height = static_cast<int>(h.Height);
  const bool four = h.Bits == 4;
  Bitmap32 out(width, height, palette[0]);
  std::int64_t x = 0, y = 0;
  auto put = [&](unsigned index) {
    if (x < width && y < height)
      out.SetPixel(static_cast<int>(x), height - 1 - static_cast<int>(y), palette[index]);
    ++x;
  };
  std::size_t pos = h.PixelsAt;
  while (true) {
    if (y >= height) return out;
    if (pos + 2 > in.Size()) Refuse(name, "the file ends before its pixels do");
    const unsigned count = in.U8(pos);
    const unsigned value = in.U8(pos + 1);
    pos += 2;
    if (count > 0) {
      for (unsigned i = 0; i < count && x < width; ++i)
        put(four ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
      continue;
    }
    if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      return out;
    } else if (value == 2) {  // move right and up
      x += in.U8(pos);
      y += in.U8(pos + 1);
      pos += 2;
    } else {  // a literal run of `value` indexes, padded to a whole word
      const std::size_t bytes = four ? (value + 1) / 2 : value;
      in.Need(pos, bytes);
      for (unsigned i = 0; i < value && x < width; ++i) {
        const unsigned byte = in.U8(pos + (four ? i / 2 : i));
        put(four ? (i % 2 == 0 ? byte >> 4 : byte & 0xF) : byte);
      }
      pos += bytes + (bytes & 1);
    }
  }
}

}  // namespace

Bitmap32 DecodeBmp(const std::string& bytes, const std::string& name, BmpAlpha alpha) {
  const ByteReader in(bytes, name);
  const Header h = ReadHeader(in, name);
  std::vector<Color32> palette;
  if (h.Bits <= 8) palette = ReadPalette(in, h);
  if (h.Compression == kRle8 || h.Compression == kRle4) return ReadRle(in, h, palette, name);
  return ReadPlain(in, h, palette, alpha, name);
}

}  // namespace vl
