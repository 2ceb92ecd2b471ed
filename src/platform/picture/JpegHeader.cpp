#include "platform/picture/JpegHeader.h"

#include <algorithm>
#include <cstring>
#include <streambuf>
#include <vector>

#include "platform/picture/JpegOrientation.h"

namespace vl::picture {

namespace {

constexpr int kEof = std::char_traits<char>::eof();
constexpr int kApp1 = 0xE1;
constexpr int kApp14 = 0xEE;

bool IsStartOfFrame(int marker) {
  // C0..CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic tables).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool ReadWord(std::istream& in, int& value) {
  const int high = in.get(), low = in.get();
  if (high == kEof || low == kEof) return false;
  value = (high << 8) | low;
  return true;
}

// Progressive frames, Huffman or arithmetic coded, differential or not.
bool IsProgressive(int marker) {
  return marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
}

// The frame's component entries (id, sampling factors, table: 3 bytes each) as libjpeg sizes their
// coefficient arrays: blocks = ceil(side x factor / (largest factor x 8)), rounded up to the factor.
std::int64_t CoefficientBytes(std::int64_t width, std::int64_t height,
                              const std::vector<unsigned char>& entries) {
  std::int64_t maxH = 1, maxV = 1;
  for (std::size_t at = 0; at + 2 < entries.size(); at += 3) {
    maxH = std::max<std::int64_t>(maxH, entries[at + 1] >> 4);
    maxV = std::max<std::int64_t>(maxV, entries[at + 1] & 0x0F);
  }
  const auto roundUp = [](std::int64_t value, std::int64_t unit) { return (value + unit - 1) / unit * unit; };
  std::int64_t bytes = 0;
  for (std::size_t at = 0; at + 2 < entries.size(); at += 3) {
    const std::int64_t h = std::max(1, entries[at + 1] >> 4), v = std::max(1, entries[at + 1] & 0x0F);
    const std::int64_t across = (width * h + maxH * 8 - 1) / (maxH * 8);
    const std::int64_t down = (height * v + maxV * 8 - 1) / (maxV * 8);
    bytes += roundUp(across, h) * roundUp(down, v) * 64 * 2;
  }
  return bytes;
}

// Reads the start of a segment's payload (at most `wanted` bytes) and skips the rest of it.
bool ReadPayload(std::istream& in, int length, std::size_t wanted, std::vector<unsigned char>& payload) {
  const std::size_t size = static_cast<std::size_t>(length);
  payload.resize(std::min(size, wanted));
  if (!in.read(reinterpret_cast<char*>(payload.data()), static_cast<std::streamsize>(payload.size())))
    return false;
  const std::streamsize rest = static_cast<std::streamsize>(size - payload.size());
  return rest == 0 || in.ignore(rest).gcount() == rest;
}

// Reads the bytes of a string as a stream, without copying them.
class MemoryBuffer : public std::streambuf {
 public:
  explicit MemoryBuffer(const std::string& bytes) {
    char* begin = const_cast<char*>(bytes.data());  // only ever read
    setg(begin, begin, begin + bytes.size());
  }
};

}  // namespace

JpegHeaderInfo ReadJpegHeader(std::istream& in) {
  JpegHeaderInfo info;
  if (in.get() != 0xFF || in.get() != 0xD8) return info;
  std::vector<unsigned char> payload;
  bool orientationRead = false;
  int components = 0;
  for (int byte = in.get();; byte = in.get()) {
    // Stray bytes before a marker are skipped, as the decoder skips them (it only warns).
    while (byte != 0xFF && byte != kEof) byte = in.get();
    if (byte == kEof) return info;
    int marker = in.get();
    while (marker == 0xFF) marker = in.get();  // fill bytes
    if (marker == kEof) return info;
    if (IsStartOfFrame(marker) && !info.HasFrame) {
      int length = 0, height = 0, width = 0;
      if (!ReadWord(in, length) || in.get() == kEof || !ReadWord(in, height) || !ReadWord(in, width))
        return info;
      info.HasFrame = true;
      info.Width = width;
      info.Height = height;
      const int count = in.get();
      if (count == kEof || length < 8 + 3 * count) return info;
      if (!ReadPayload(in, length - 8, static_cast<std::size_t>(3 * count), payload)) return info;
      components = count;
      info.CoefficientBytes = CoefficientBytes(width, height, payload);
      info.ManyScans = IsProgressive(marker);
      if (info.ManyScans) return info;
      continue;
    }
    if (marker == 0xDA && info.HasFrame) {
      // The first scan's header: a scan of some of the components is followed by scans of the others.
      int length = 0;
      const int count = ReadWord(in, length) ? in.get() : kEof;
      if (count != kEof) info.ManyScans = count < components;
      return info;
    }
    if (marker == 0xD9 || marker == 0xDA) return info;  // end of picture or scan: no frame header
    // Markers without a segment, and a zero byte after 0xFF, which the decoder skips like stray bytes.
    if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    int length = 0;
    if (!ReadWord(in, length) || length < 2) return info;
    const int payloadLength = length - 2;
    if (info.HasFrame) {
      // What follows the frame header tells the decode nothing more here.
      if (in.ignore(payloadLength).gcount() != payloadLength) return info;
    } else if (marker == kApp1 && !orientationRead) {
      // Exif keeps its orientation in the first directory, near the start of the segment, but
      // nothing bounds where; the segment itself is at most 64 KiB.
      if (!ReadPayload(in, payloadLength, static_cast<std::size_t>(payloadLength), payload)) return info;
      static const unsigned char kExifId[6] = {'E', 'x', 'i', 'f', 0, 0};
      if (payload.size() >= 6 && std::equal(kExifId, kExifId + 6, payload.begin())) {
        info.Orientation = ExifOrientation(payload.data(), payload.size());
        orientationRead = true;
      }
    } else if (marker == kApp14) {
      // The same test libjpeg makes for the Adobe segment.
      if (!ReadPayload(in, payloadLength, 5, payload)) return info;
      if (payloadLength >= 12 && payload.size() == 5 && std::equal(payload.begin(), payload.end(), "Adobe"))
        info.AdobeMarker = true;
    } else if (in.ignore(payloadLength).gcount() != payloadLength) {
      return info;
    }
  }
}

JpegHeaderInfo ReadJpegHeader(const std::string& bytes) {
  MemoryBuffer buffer(bytes);
  std::istream in(&buffer);
  return ReadJpegHeader(in);
}

int JpegScanCount(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const std::size_t size = bytes.size();
  if (size < 2 || p[0] != 0xFF || p[1] != 0xD8) return 0;
  const auto isStandalone = [](int marker) { return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7); };
  int scans = 0;
  std::size_t at = 2;
  for (;;) {
    // The next marker: stray bytes before it and fill bytes in it are skipped, as the decoder does.
    while (at < size && p[at] != 0xFF) ++at;
    while (at < size && p[at] == 0xFF) ++at;
    if (at >= size) return scans;
    const int marker = p[at++];
    if (marker == 0xD9) return scans;
    if (marker == 0x00 || isStandalone(marker)) continue;
    if (size - at < 2) return scans;
    const std::size_t length = (std::size_t{p[at]} << 8) | p[at + 1];
    if (length < 2 || size - at < length) return scans;
    at += length;
    if (marker != 0xDA) continue;
    ++scans;
    // Entropy-coded data: a 0xFF in it is followed by a stuffed 0x00 or a restart marker; anything
    // else is the marker after the scan.
    for (;;) {
      const void* found = std::memchr(p + at, 0xFF, size - at);
      if (found == nullptr) return scans;
      at = static_cast<std::size_t>(static_cast<const unsigned char*>(found) - p);
      std::size_t next = at + 1;
      while (next < size && p[next] == 0xFF) ++next;
      if (next >= size) return scans;
      if (p[next] != 0x00 && !isStandalone(p[next])) break;
      at = next + 1;
    }
  }
}

void OrientedJpegSize(const JpegHeaderInfo& info, int& width, int& height) {
  const bool swaps = OrientationSwapsSides(info.Orientation);
  width = swaps ? info.Height : info.Width;
  height = swaps ? info.Width : info.Height;
}

}  // namespace vl::picture
