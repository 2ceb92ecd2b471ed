#pragma once
// Everything the EXIF viewer shows of one picture file, read once: EXIF (libexif for JPEG, FreeImage
// for TIFF), the comment segment, our summaries, and what can be edited and written back into JPEG
// and TIFF files: the IPTC datasets and the EXIF user comment. The writes rewrite the metadata only;
// the picture's coded data is copied as stored.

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

  // Whether IPTC and the user comment can be written into the file (a JPEG or TIFF file that the
  // metadata writer reads).
  bool IptcWritable() const { return writable_; }
  bool HasIptc() const;
  int IptcCount() const;
  IptcEntry IptcEntryAt(int index) const;
  // The editable block; a file without IPTC gets a new empty one. Only for writable files.
  IptcBlock& Iptc();
  // The EXIF user comment, UTF-8; none when the EXIF holds none.
  const std::optional<std::string>& UserComment() const { return userComment_; }
  // Whether a user comment can be written: a file the metadata writer reads, whose EXIF has the
  // field or gets it.
  bool UserCommentWritable() const { return commentWritable_; }

  // Writes the IPTC block (when `iptc`) and the user comment (when given) into the file in one
  // atomic replace; the file stays as it was when this fails.
  void Write(bool iptc, const std::optional<std::string>& userComment);

  std::vector<std::string> XmlLines() const;

 private:
  std::vector<MetadataLine> IptcLines() const;

  std::string fileName_;
  ExifReport exif_;
  bool hasComment_ = false;
  std::string comment_;
  bool writable_ = false;
  bool commentWritable_ = false;
  std::optional<std::string> userComment_;
  std::optional<IptcBlock> iptc_;
  std::vector<MetadataLine> readOnlyIptc_;
};

}  // namespace vl::metadata
