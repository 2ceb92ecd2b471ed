#include "platform/picture/PictureFootprint.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <istream>

#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegHeader.h"
#include "platform/picture/PictureLimits.h"
#include "platform/picture/PngReader.h"
#include "pool/FileExtension.h"
#include "pool/RegularFile.h"

namespace vl::picture {

namespace {

std::uint32_t Little(const std::string& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i)
    v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
  return v;
}

bool Positive(std::int64_t w, std::int64_t h, int& width, int& height) {
  if (w <= 0 || h <= 0 || w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// A PCX header: the picture spans xmin..xmax, ymin..ymax (little-endian words from byte 4).
bool PcxSize(const std::string& head, std::size_t at, int& width, int& height) {
  if (head.size() < at + 12 || head[at] != 0x0A) return false;
  return Positive(std::int64_t{Little(head, at + 8, 2)} - Little(head, at + 4, 2) + 1,
                  std::int64_t{Little(head, at + 10, 2)} - Little(head, at + 6, 2) + 1, width, height);
}

JpegHeaderInfo ReadFileJpegHeader(const std::string& fileName) {
  vl::RegularFile file = vl::RegularFile::Open(fileName);
  if (!file.IsOpen()) return {};
  vl::RegularFile::InputBuffer buffer(file);
  std::istream in(&buffer);
  return ReadJpegHeader(in);
}

}  // namespace

std::string ReadRegularFileHead(const std::string& fileName, std::size_t count) {
  // Opened as a regular file without blocking, and read on that descriptor: a FIFO or device under
  // the name, even one swapped in after a look at the name, gives nothing and holds no worker.
  vl::RegularFile file = vl::RegularFile::Open(fileName);
  std::string head;
  if (file.ReadHead(head, count) != vl::RegularFile::ReadResult::Ok) return {};
  return head;
}

bool PictureHeaderSize(const std::string& fileName, int& width, int& height) {
  vl::RegularFile file = vl::RegularFile::Open(fileName);
  std::string head;
  if (file.ReadHead(head, 64) != vl::RegularFile::ReadResult::Ok || head.empty()) return false;
  const std::string ext = UpperExtension(fileName);
  if (IsPng(head)) return PngSize(head, width, height);
  if (head.size() >= 2 && static_cast<unsigned char>(head[0]) == 0xFF &&
      static_cast<unsigned char>(head[1]) == 0xD8) {
    int w = 0, h = 0;
    vl::RegularFile::InputBuffer buffer(file);
    std::istream in(&buffer);
    OrientedJpegSize(ReadJpegHeader(in), w, h);
    return Positive(w, h, width, height);
  }
  if (head.size() >= 26 && head.compare(0, 2, "BM") == 0) {
    const auto h = static_cast<std::int32_t>(Little(head, 22, 4));
    return Positive(static_cast<std::int32_t>(Little(head, 18, 4)), std::abs(std::int64_t{h}), width, height);
  }
  if (head.size() >= 10 && head.compare(0, 4, "GIF8") == 0)
    return Positive(Little(head, 6, 2), Little(head, 8, 2), width, height);
  if (ext == ".TGA" || ext == ".AFI" || ext == ".VST")
    return head.size() >= 18 && Positive(Little(head, 12, 2), Little(head, 14, 2), width, height);
  if (ext == ".DCX") {
    // The first page's offset follows the container's signature.
    if (head.size() < 8) return false;
    const std::uint32_t page = Little(head, 4, 4);
    std::string pcx(12, '\0');
    return ::pread(file.Fd(), pcx.data(), pcx.size(), static_cast<off_t>(page)) == 12 &&
           PcxSize(pcx, 0, width, height);
  }
  return PcxSize(head, 0, width, height);
}

std::int64_t WholeDecodeBytes(const std::string& fileName, int jpegDivisor) {
  const std::string head = ReadRegularFileHead(fileName, 8);
  // Nothing is decoded from what is no file: the loader only says why.
  if (head.empty()) return 0;
  int width = 0, height = 0;
  if (!PictureHeaderSize(fileName, width, height)) {
    // The decoders of these kinds refuse a file whose header tells no size before any pixel.
    const bool known =
        IsPng(head) || head.starts_with("\xFF\xD8") || head.starts_with("BM") || head.starts_with("GIF8");
    return known ? 0 : kUnknownPictureBytes;
  }
  const std::int64_t d = std::max(1, jpegDivisor);
  const std::int64_t w = (width + d - 1) / d, h = (height + d - 1) / d;
  // A PNG loaded at a divisor is shrunk as its rows come (a picture beyond the cap is loaded so).
  if (d > 1 && IsPng(head)) return PngResizedBytes(width, static_cast<int>(w), static_cast<int>(h));
  // Beyond the cap the decoder refuses the picture from its header, before its pixels.
  const std::int64_t pixels = std::min(w * h, MaxPicturePixels()) * 8;
  if (!head.starts_with("\xFF\xD8")) return pixels;
  // A JPEG of many scans (a progressive one) also holds every coefficient of the whole picture, at
  // any divisor, from its first scan to its last; one too large for that is refused from its header.
  const JpegHeaderInfo jpeg = ReadFileJpegHeader(fileName);
  if (!jpeg.ManyScans) return pixels;
  if (jpeg.CoefficientBytes > MaxJpegCoefficientBytes() ||
      std::int64_t{jpeg.Width} * jpeg.Height > MaxPicturePixels())
    return 0;
  return jpeg.CoefficientBytes + pixels;
}

}  // namespace vl::picture
