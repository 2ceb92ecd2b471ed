#pragma once
// The metadata of a TIFF file as FreeImage reads it, for showing only: its TIFF and EXIF tags, the
// maker's tags and the IPTC datasets. Nothing is ever written back into a TIFF file.

#include <string>
#include <vector>

#include "platform/metadata/ExifReport.h"
#include "platform/metadata/MetadataLine.h"

namespace vl::metadata {

struct TiffMetadata {
  ExifReport Exif;
  std::vector<MetadataLine> Iptc;
};

// Reads the header and metadata of the TIFF file's bytes, without decoding its pixels. Bytes that
// are no TIFF, or that FreeImage cannot read, give no metadata and an ErrorText saying so.
TiffMetadata ReadTiffMetadata(const std::string& bytes);

// Whether the bytes start like a TIFF file.
bool LooksLikeTiff(const std::string& bytes);

}  // namespace vl::metadata
