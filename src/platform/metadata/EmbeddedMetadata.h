#pragma once
// The EXIF user comment and the IPTC datasets of a JPEG or TIFF file, read and rewritten through
// exiv2. exiv2 rewrites only the metadata: the picture's coded data is copied as stored, never
// decoded or encoded again, so a TIFF's strips and a JPEG's scan come out as they went in.

#include <optional>
#include <string>
#include <string_view>

namespace vl::metadata {

struct EmbeddedMetadata {
  bool Known = false;  // exiv2 reads and can write the file
  bool HasExif = false;
  std::optional<std::string> UserComment;  // UTF-8, padding dropped; none when the EXIF holds none
  std::string Iptc;                        // the IPTC datasets in stored form; empty when none
};

// What exiv2 finds in the bytes of a JPEG or TIFF file. Bytes it does not know, or cannot read,
// give Known false.
EmbeddedMetadata ReadEmbeddedMetadata(std::string_view bytes);

struct EmbeddedChange {
  std::optional<std::string> Iptc;         // the datasets in stored form
  std::optional<std::string> UserComment;  // UTF-8
};

// The file's bytes with the change made and everything else kept. Raises Exception naming
// `fileName` when exiv2 cannot write the file.
std::string WithEmbeddedMetadata(std::string_view bytes, const EmbeddedChange& change,
                                 const std::string& fileName);

}  // namespace vl::metadata
