#pragma once
// One shown item of a picture's metadata: a tag's name, its readable title and its value as text
// (all UTF-8).

#include <optional>
#include <string>

namespace vl::metadata {

struct MetadataLine {
  std::string Key;          // the tag's name ("ExposureTime")
  std::string Description;  // its title ("Exposure Time")
  std::string Value;        // readable ("1/125 sec.")
  // As stored ("1/125"), where the reader can tell; the raw view falls back to Value otherwise.
  std::optional<std::string> RawValue;
};

}  // namespace vl::metadata
