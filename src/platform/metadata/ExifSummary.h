#pragma once
// Our two summaries of a photo's EXIF tags: a short one of one line and a long one of a line per
// fact (camera, time taken, exposure, ...). Facts the tags do not hold are left out.

#include <string>
#include <vector>

#include "platform/metadata/MetadataLine.h"

namespace vl::metadata {

// "Camera, taken, exposure, aperture, ISO, focal length" in one line; empty without such tags.
std::string ShortExifSummary(const std::vector<MetadataLine>& tags);
// "Label: value" lines joined with '\n'; empty without such tags.
std::string LongExifSummary(const std::vector<MetadataLine>& tags);

}  // namespace vl::metadata
