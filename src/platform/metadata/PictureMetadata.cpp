#include "platform/metadata/PictureMetadata.h"

#include <cstdint>

#include "platform/metadata/ExifSummary.h"
#include "platform/metadata/JpegSegments.h"
#include "platform/metadata/MetadataXml.h"
#include "platform/metadata/TiffMetadata.h"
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
  } else if (LooksLikeTiff(bytes)) {
    TiffMetadata tiff = ReadTiffMetadata(bytes);
    m.exif_ = std::move(tiff.Exif);
    m.readOnlyIptc_ = std::move(tiff.Iptc);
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
  if (!iptc_) iptc_.emplace();
  return *iptc_;
}

void PictureMetadata::WriteIptc() const {
  if (!writable_ || !iptc_) throw Exception("No IPTC to write into \"" + fileName_ + "\".");
  iptc_->WriteIntoJpeg(fileName_);
}

std::vector<MetadataLine> PictureMetadata::IptcLines() const {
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
  return MetadataXmlLines({fileName_, &exif_.Tags, &exif_.MakerNotes, &iptc});
}

}  // namespace vl::metadata
