/*
 * Lists a JPEG file's segments up to its scan and writes a new Photoshop block into it.
 * ReadJpegLayout walks from the start marker to the first start of scan or end marker, recording
 * each segment's marker, offset, size and payload; the lookup functions scan that list. Payloads
 * are views into the input, so a layout must not outlive the bytes it was read from.
 * WithPhotoshopBlock parses the file again, builds a single APP13 segment and copies every other
 * byte around it.
 */
#include "platform/metadata/JpegSegments.h"

#include <cstring>

#include "pool/Exceptions.h"

namespace vl::metadata {

namespace {

constexpr std::string_view kPhotoshopId{"Photoshop 3.0\0", 14};
constexpr std::string_view kExifId{"Exif\0\0", 6};
constexpr unsigned char kApp13 = 0xED;
// The length field counts its own two bytes, so a segment's payload holds at most 65533 bytes.
constexpr std::size_t kMaxPayload = 0xFFFF - 2;

bool IsPhotoshop(const JpegSegment& s) {
  return s.Marker == kApp13 && s.Payload.starts_with(kPhotoshopId);
}

// Markers that stand alone, without a length field.
bool IsStandalone(unsigned char m) {
  return m == 0x01 || (m >= 0xD0 && m <= 0xD7);
}

}  // namespace

JpegLayout ReadJpegLayout(std::string_view jpeg) {
  JpegLayout layout;
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  // The file must start with 0xFF 0xD8 and hold at least four bytes.
  if (jpeg.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8) return layout;
  std::size_t pos = 2;
  while (pos < jpeg.size()) {
    if (byte(pos) != 0xFF) return layout;
    // Fill bytes may stand between segments.
    std::size_t m = pos + 1;
    while (m < jpeg.size() && byte(m) == 0xFF) ++m;
    if (m >= jpeg.size()) return layout;
    const unsigned char marker = byte(m);
    // Start of scan or end of image ends the walk; ScanOffset points at the 0xFF that begins that
    // marker's run of fill bytes.
    if (marker == 0xDA || marker == 0xD9) {
      layout.ScanOffset = pos;
      layout.Valid = true;
      return layout;
    }
    if (IsStandalone(marker)) {
      pos = m + 1;
      continue;
    }
    if (m + 2 >= jpeg.size()) return layout;
    // The length is big-endian and includes itself. Bytes 0x00 0x10 give 16, which is a 14-byte
    // payload starting at m + 3.
    const std::size_t length = (std::size_t{byte(m + 1)} << 8) | byte(m + 2);
    if (length < 2 || m + 1 + length > jpeg.size()) return layout;
    JpegSegment s;
    s.Marker = marker;
    s.Offset = pos;
    // Size is counted from pos, so any fill bytes before the marker belong to the segment.
    s.Size = m + 1 + length - pos;
    s.Payload = jpeg.substr(m + 3, length - 2);
    layout.Segments.push_back(s);
    pos = m + 1 + length;
  }
  // Reaching the end without a scan still makes the layout Valid, with ScanOffset at the file's
  // end.
  layout.ScanOffset = jpeg.size();
  layout.Valid = true;
  return layout;
}

std::string_view ExifPayload(const JpegLayout& layout) {
  for (const JpegSegment& s : layout.Segments)
    if (s.Marker == 0xE1 && s.Payload.starts_with(kExifId)) return s.Payload;
  return {};
}

bool HasCommentSegment(const JpegLayout& layout) {
  for (const JpegSegment& s : layout.Segments)
    if (s.Marker == 0xFE) return true;
  return false;
}

std::string CommentText(const JpegLayout& layout) {
  for (const JpegSegment& s : layout.Segments)
    if (s.Marker == 0xFE) {
      // Writers often end the text with a NUL.
      std::string_view text = s.Payload;
      while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
      return std::string(text);
    }
  return {};
}

std::string PhotoshopBlock(const JpegLayout& layout) {
  std::string block;
  for (const JpegSegment& s : layout.Segments) {
    if (!IsPhotoshop(s)) continue;
    if (block.empty())
      block = s.Payload;
    else
      block += s.Payload.substr(kPhotoshopId.size());
  }
  return block;
}

std::string WithPhotoshopBlock(std::string_view jpeg, std::string_view block) {
  const JpegLayout layout = ReadJpegLayout(jpeg);
  if (!layout.Valid) throw Exception("The file is no readable JPEG file.");
  if (block.size() > kMaxPayload) throw Exception("The IPTC data is too large for a JPEG file.");
  std::string segment;
  if (!block.empty()) {
    const std::size_t length = block.size() + 2;
    segment = {'\xFF', static_cast<char>(kApp13), static_cast<char>(length >> 8),
               static_cast<char>(length & 0xFF)};
    segment += block;
  }
  bool hadBlock = false;
  for (const JpegSegment& s : layout.Segments) hadBlock = hadBlock || IsPhotoshop(s);
  // Without a block of its own, the new one goes after the JFIF and Exif segments, which readers
  // expect first.
  std::size_t insertAt = 2;
  // insertAt stays at 2, just after the start marker, unless the file begins with APP0 or APP1
  // segments. The walk stops at the first other marker, so APP0 or APP1 segments that come later
  // do not move it.
  if (!hadBlock)
    for (const JpegSegment& s : layout.Segments) {
      if (s.Marker != 0xE0 && s.Marker != 0xE1) break;
      insertAt = s.Offset + s.Size;
    }

  std::string out;
  out.reserve(jpeg.size() + segment.size());
  std::size_t copied = 0;
  bool written = false;
  for (const JpegSegment& s : layout.Segments) {
    // This path applies only when the file had no Photoshop segment: the new segment goes in just
    // before the first segment at or after insertAt.
    if (!hadBlock && !written && s.Offset >= insertAt) {
      out.append(jpeg.substr(copied, insertAt - copied));
      copied = insertAt;
      out += segment;
      written = true;
    }
    // Every Photoshop segment is left out of the copy, and the new segment takes the place of the
    // first one. With an empty block nothing is written, so all of them vanish.
    if (IsPhotoshop(s)) {
      out.append(jpeg.substr(copied, s.Offset - copied));
      copied = s.Offset + s.Size;
      if (!written) out += segment;
      written = true;
    }
  }
  // This is reached when no segment lies at or after insertAt, for example in a file with only
  // JFIF and Exif segments, or none at all.
  if (!written) {
    out.append(jpeg.substr(copied, insertAt - copied));
    copied = insertAt;
    out += segment;
  }
  out.append(jpeg.substr(copied));
  return out;
}

}  // namespace vl::metadata
