#pragma once
// The marker segments of a JPEG file that come before its scan: where the Exif block, the comment
// and the Photoshop resource block (which carries IPTC) live. Writing a new Photoshop block copies
// every other byte of the file as it is, so the picture data never changes.

#include <string>
#include <string_view>
#include <vector>

namespace vl::metadata {

struct JpegSegment {
  unsigned char Marker = 0;  // the byte after 0xFF: 0xE1 for APP1, 0xFE for a comment ...
  std::size_t Offset = 0;    // of the 0xFF that starts the segment
  std::size_t Size = 0;      // of the whole segment: marker, length field and payload
  std::string_view Payload;  // the bytes after the length field
};

struct JpegLayout {
  bool Valid = false;  // a start marker, then well-formed segments up to a scan or the end
  std::vector<JpegSegment> Segments;
  std::size_t ScanOffset = 0;  // where the segments end: the start-of-scan marker, or the end of file
};

// The segments of `jpeg` (views into it). A file that does not start with the JPEG start marker, or
// whose segment lengths run past its end, is not Valid.
JpegLayout ReadJpegLayout(std::string_view jpeg);

// The payload of the first Exif segment, from its "Exif\0\0" header on; empty when there is none.
std::string_view ExifPayload(const JpegLayout& layout);
// Whether the file has a comment segment, and the text of the first one.
bool HasCommentSegment(const JpegLayout& layout);
std::string CommentText(const JpegLayout& layout);
// The Photoshop resource block: the payloads of the "Photoshop 3.0" segments joined, with the header
// of the first one kept; empty when there is none.
std::string PhotoshopBlock(const JpegLayout& layout);

// `jpeg` with its Photoshop segments replaced by `block` (which starts with the "Photoshop 3.0"
// header), or, when it had none, with the block inserted after the leading JFIF and Exif segments.
// An empty block removes them. Raises Exception when `jpeg` is not Valid or the block does not fit
// into one segment.
std::string WithPhotoshopBlock(std::string_view jpeg, std::string_view block);

}  // namespace vl::metadata
