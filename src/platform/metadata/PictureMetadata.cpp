/*
 * Reads a picture file once and keeps what the viewer shows and edits of its metadata. Read
 * chooses by content: the JPEG path when the segment layout is valid, the TIFF path when the bytes
 * carry a TIFF signature. Any other file yields an object with nothing set and nothing writable.
 * IPTC is held either as an editable IptcBlock or as read-only lines from FreeImage, and the
 * count, entry and XML methods serve whichever one is present. Edits go through Iptc() and then
 * Write, which rereads the file, applies the changes and replaces it in one step.
 */
#include "platform/metadata/PictureMetadata.h"

#include <cstdint>

#include "platform/metadata/EmbeddedMetadata.h"
#include "platform/metadata/ExifSummary.h"
#include "platform/metadata/JpegSegments.h"
#include "platform/metadata/MetadataXml.h"
#include "platform/metadata/TiffMetadata.h"
#include "pool/AtomicFile.h"
#include "pool/Exceptions.h"
#include "pool/RegularFile.h"

namespace vl::metadata {

PictureMetadata PictureMetadata::Read(const std::string& fileName) {
  // Never waits on a FIFO or device under the picture's name; no picture file needs a gigabyte.
  const std::string bytes = RegularFile::ReadWhole(fileName, std::int64_t{1} << 30, fileName);

  PictureMetadata m;
  m.fileName_ = fileName;
  const JpegLayout layout = ReadJpegLayout(bytes);
  if (layout.Valid) {
    m.exif_ = ReadExif(ExifPayload(layout));
    m.hasComment_ = vl::metadata::HasCommentSegment(layout);
    m.comment_ = vl::metadata::CommentText(layout);
    m.writable_ = true;
    m.iptc_ = IptcBlock::FromJpeg(bytes);
    const EmbeddedMetadata embedded = ReadEmbeddedMetadata(bytes);
    // In a valid JPEG, IPTC is always writable, but the user comment is writable only when the
    // embedded-metadata reader knows the file.
    m.commentWritable_ = embedded.Known;
    m.userComment_ = embedded.UserComment;
  } else if (LooksLikeTiff(bytes)) {
    TiffMetadata tiff = ReadTiffMetadata(bytes);
    m.exif_ = std::move(tiff.Exif);
    const EmbeddedMetadata embedded = ReadEmbeddedMetadata(bytes);
    if (embedded.Known) {
      m.writable_ = true;
      m.commentWritable_ = true;
      m.iptc_ = IptcBlock::FromBytes(embedded.Iptc);
      m.userComment_ = embedded.UserComment;
    } else {
      // What the metadata writer cannot read stays shown only.
      m.readOnlyIptc_ = std::move(tiff.Iptc);
    }
  }
  return m;
}

std::string PictureMetadata::ShortSummary() const {
  return ShortExifSummary(exif_.Tags);
}
std::string PictureMetadata::LongSummary() const {
  return LongExifSummary(exif_.Tags);
}

bool PictureMetadata::HasIptc() const {
  // An editable block counts even when it holds no datasets, so calling Iptc() on a file without
  // IPTC makes this true.
  return iptc_.has_value() || !readOnlyIptc_.empty();
}

int PictureMetadata::IptcCount() const {
  return iptc_ ? iptc_->Count() : static_cast<int>(readOnlyIptc_.size());
}

IptcEntry PictureMetadata::IptcEntryAt(int index) const {
  if (iptc_) return iptc_->Entry(index);
  const MetadataLine& line = readOnlyIptc_.at(static_cast<std::size_t>(index));
  return IptcEntry{line.Key, line.Description, line.Value, 0, false};
}

IptcBlock& PictureMetadata::Iptc() {
  if (!writable_) throw Exception("IPTC cannot be written into \"" + fileName_ + "\".");
  // The first access on a writable file without IPTC creates an empty block. After that,
  // Write(true, ...) passes its check.
  if (!iptc_) iptc_.emplace();
  return *iptc_;
}

void PictureMetadata::Write(bool iptc, const std::optional<std::string>& userComment) {
  // Every check runs before the file is touched. Asking for IPTC when Iptc() was never called, or
  // giving a comment the file cannot take, raises Exception.
  if (!writable_ || (iptc && !iptc_) || (userComment && !UserCommentWritable()))
    throw Exception("The metadata cannot be written into \"" + fileName_ + "\".");
  if (!iptc && !userComment) return;
  // The file is read again rather than reusing the bytes from Read, so the write starts from its
  // current contents.
  std::string bytes = RegularFile::ReadWhole(fileName_, std::int64_t{1} << 30, fileName_);
  // A TIFF file gets both changes in one embedded-metadata call. A JPEG gets the comment through
  // that writer with IPTC unset, and then its IPTC through the block writer.
  if (LooksLikeTiff(bytes)) {
    EmbeddedChange change;
    if (iptc) change.Iptc = iptc_->Bytes();
    change.UserComment = userComment;
    bytes = WithEmbeddedMetadata(bytes, change, fileName_);
  } else {
    if (userComment)
      bytes = WithEmbeddedMetadata(bytes, EmbeddedChange{std::nullopt, userComment}, fileName_);
    // The IPTC goes in last, through the Photoshop block writer that keeps every other byte.
    if (iptc) bytes = iptc_->IntoJpeg(bytes, fileName_);
  }
  ReplaceFileAtomically(fileName_, bytes);
  // The cached comment changes only after the replace has succeeded, so an exception leaves it as
  // it was.
  if (userComment) userComment_ = userComment;
}

std::vector<MetadataLine> PictureMetadata::IptcLines() const {
  // An editable block takes precedence over read-only lines. Its entries carry no RawValue.
  if (!iptc_) return readOnlyIptc_;
  std::vector<MetadataLine> lines;
  for (int i = 0; i < iptc_->Count(); ++i) {
    const IptcEntry e = iptc_->Entry(i);
    lines.push_back({e.Name, e.Description, e.Value, std::nullopt});
  }
  return lines;
}

std::vector<std::string> PictureMetadata::XmlLines() const {
  const std::vector<MetadataLine> iptc = IptcLines();
  // The pointers refer to members and to a local that all outlive the MetadataXmlLines call.
  return MetadataXmlLines({fileName_, &exif_.Tags, &exif_.MakerNotes, &iptc});
}

}  // namespace vl::metadata
