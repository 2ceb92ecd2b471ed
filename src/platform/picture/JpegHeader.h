#pragma once
// What the segments of a JPEG before its picture data tell without decoding: the stored size from
// the frame header, the EXIF orientation, and whether an Adobe segment marks four-channel data as
// inverted CMYK. One reader serves the decoder and the size read from a file's header, so both
// agree on how a picture is turned.

#include <cstdint>
#include <istream>
#include <string>

namespace vl::picture {

struct JpegHeaderInfo {
  bool HasFrame = false;  // a frame header was read; Width and Height hold its size
  int Width = 0;          // as stored, before the orientation is applied
  int Height = 0;
  int Orientation = 1;       // EXIF 1..8, from an Exif segment before the frame header
  bool AdobeMarker = false;  // an Adobe segment before the frame header
  // Whether the decoder keeps every coefficient of the picture while it decodes: a progressive frame,
  // or a first scan that holds fewer components than the frame (known once its header was read).
  bool ManyScans = false;
  // What those coefficients take: for each component its blocks (by its sampling, rounded up to whole
  // sampling units as libjpeg allocates them), 64 coefficients of 2 bytes each. 0 without a frame.
  std::int64_t CoefficientBytes = 0;
};

// Reads from the start of `in` up to the frame header, and on to the first scan's header for a frame
// that is not progressive (never further). Stray bytes between segments
// are skipped, as the decoder skips them; reading stops quietly at a segment that runs past the end,
// at the end of the stream and at a scan or end of picture before any frame header; what was found
// until then is returned.
JpegHeaderInfo ReadJpegHeader(std::istream& in);
JpegHeaderInfo ReadJpegHeader(const std::string& bytes);

// The scans of the bytes, which start like a JPEG, up to its end-of-picture marker: a count the
// decoder reaches, told without decoding. The segments are followed by their lengths and the scans
// up to the marker after them; bytes between segments are skipped as the decoder skips them. Counting
// stops at the end of the bytes; bytes that do not start like a JPEG hold none.
int JpegScanCount(const std::string& bytes);

// The size the picture is seen at: the stored size with the sides swapped for orientations 5..8.
void OrientedJpegSize(const JpegHeaderInfo& info, int& width, int& height);

}  // namespace vl::picture
