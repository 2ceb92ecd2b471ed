#pragma once
// The EXIF tags of a JPEG file's Exif segment as readable lines, read with libexif: the tags of every
// directory in stored order, the maker's own tags where libexif knows the maker's format, and what
// libexif found wrong on the way.

#include <string>
#include <string_view>
#include <vector>

#include "platform/metadata/MetadataLine.h"

namespace vl::metadata {

struct ExifReport {
  bool HasExif = false;
  std::string ErrorText;  // libexif's complaints, one per line; empty when it had none
  std::vector<MetadataLine> Tags;  // with their raw values
  bool HasMakerNotes = false;
  // libexif reads maker's tags only as text, so these have no raw values.
  std::vector<MetadataLine> MakerNotes;
};

// Reads an Exif segment's payload (from its "Exif\0\0" header on). An empty payload has no EXIF.
ExifReport ReadExif(std::string_view payload);

}  // namespace vl::metadata
