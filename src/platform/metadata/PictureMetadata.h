#pragma once
// Everything the EXIF viewer shows of one picture file, read once: EXIF (libexif for JPEG), the
// comment segment, our summaries, and IPTC, which is kept editable for JPEG files and written back
// into them. TIFF files are read through FreeImage and shown only.

#include <optional>
#include <string>
#include <vector>

#include "platform/metadata/ExifReport.h"
#include "platform/metadata/IptcBlock.h"
#include "platform/metadata/MetadataLine.h"

namespace vl::metadata {

class PictureMetadata {
 public:
  // Reads the metadata of the JPEG or TIFF file (told apart by content). A file that cannot be read
  // raises EFOpenError; a file of another kind has no metadata.
  static PictureMetadata Read(const std::string& fileName);

  const std::string& FileName() const { return fileName_; }
  const ExifReport& Exif() const { return exif_; }
  bool HasCommentSegment() const { return hasComment_; }
  const std::string& CommentText() const { return comment_; }
  std::string ShortSummary() const;
  std::string LongSummary() const;

  // Whether IPTC can be written into the file (a JPEG file).
  bool IptcWritable() const { return writable_; }
  bool HasIptc() const;
  int IptcCount() const;
  IptcEntry IptcEntryAt(int index) const;
  // The editable block; a file without IPTC gets a new empty one. Only for writable files.
  IptcBlock& Iptc();
  // Writes the IPTC block into the file; the file stays as it was when this fails.
  void WriteIptc() const;

  std::vector<std::string> XmlLines() const;

 private:
  std::vector<MetadataLine> IptcLines() const;

  std::string fileName_;
  ExifReport exif_;
  bool hasComment_ = false;
  std::string comment_;
  bool writable_ = false;
  std::optional<IptcBlock> iptc_;
  std::vector<MetadataLine> readOnlyIptc_;
};

}  // namespace vl::metadata
