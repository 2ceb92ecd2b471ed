#pragma once
// A picture's metadata as XML of our own, one element per line: the EXIF tags, the maker's tags and
// the IPTC datasets, every text escaped (and characters XML cannot carry dropped).

#include <string>
#include <vector>

#include "platform/metadata/MetadataLine.h"

namespace vl::metadata {

// `text` fit for XML content and attribute values: & < > " ' as references, line breaks and tabs as
// character references, other control characters dropped. `text` is UTF-8.
std::string XmlEscaped(const std::string& text);

struct MetadataSections {
  std::string FileName;
  const std::vector<MetadataLine>* Exif = nullptr;
  const std::vector<MetadataLine>* MakerNotes = nullptr;
  const std::vector<MetadataLine>* Iptc = nullptr;
};

// The lines of the XML document; sections without lines are left out.
std::vector<std::string> MetadataXmlLines(const MetadataSections& sections);

}  // namespace vl::metadata
