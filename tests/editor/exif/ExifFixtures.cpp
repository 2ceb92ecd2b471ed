/*
 * Builds JPEG and TIFF test pictures that carry metadata, and reads their segments back without
 * going through the code under test. CameraJpeg takes a plain JPEG, uses Walk to find the end of
 * its first segment, and inserts there an APP1 Exif segment built with libexif, a COM comment and
 * an APP13 Photoshop block holding IPTC built with libiptcdata, each framed by Segment.
 * TiffWithMetadata writes a small little-endian TIFF by hand, byte by byte, with an artist tag and
 * an IPTC block. ScanData, SegmentsWithMarker and IptcOf all rely on Walk, which stops at the
 * start of scan, so tests can compare scan bytes and read the metadata segments back.
 */
#include "ExifFixtures.h"

#include <libexif/exif-data.h>
#include <libexif/exif-utils.h>
#include <libiptcdata/iptc-data.h>
#include <libiptcdata/iptc-jpeg.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "ExifEntries.h"
#include "JpegFixtures.h"

namespace vl::test {

namespace {

// A maker's note in the Fuji form: its name, the offset of its directory, and one directory entry
// (Sharpness, a short of 3), all in Intel order.
std::string FujiNote() {
  // The directory offset 12 counts from the start of the note: the 8-byte name plus this 4-byte
  // offset put the entry count at byte 12.
  std::string n = "FUJIFILM";
  n += std::string("\x0C\x00\x00\x00", 4);
  n += std::string("\x01\x00", 2);                                           // one entry
  n += std::string("\x01\x10\x03\x00\x01\x00\x00\x00\x03\x00\x00\x00", 12);  // 0x1001 SHORT 1 = 3
  n += std::string(4, '\0');                                                 // no next directory
  return n;
}

// Byte order follows spec.BigEndian; the camera fields are fixed, and the comment, extra entries
// and maker note are added only when the spec asks for them.
std::string ExifPayload(const PhotoSpec& spec) {
  ExifData* ed = exif_data_new();
  exif_data_set_byte_order(ed, spec.BigEndian ? EXIF_BYTE_ORDER_MOTOROLA : EXIF_BYTE_ORDER_INTEL);
  vl::test::AddExifText(ed, EXIF_IFD_0, EXIF_TAG_MAKE, "FUJIFILM");
  vl::test::AddExifText(ed, EXIF_IFD_0, EXIF_TAG_MODEL, "FinePix X100");
  vl::test::AddExifText(ed, EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL, "2024:05:01 10:11:12");
  vl::test::AddExifRational(ed, EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME, 1, 125);
  vl::test::AddExifRational(ed, EXIF_IFD_EXIF, EXIF_TAG_FNUMBER, 56, 10);
  vl::test::AddExifShort(ed, EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS, 200);
  if (!spec.UserComment.empty()) {
    // The user comment must start with an 8-byte character-code field, "ASCII" and three NULs; the
    // explicit length keeps the embedded NULs that a plain literal would cut off.
    const std::string comment = std::string("ASCII\0\0\0", 8) + spec.UserComment;
    vl::test::AddExifEntry(ed, EXIF_IFD_EXIF, EXIF_TAG_USER_COMMENT, EXIF_FORMAT_UNDEFINED, comment.size(),
                           comment.data(), static_cast<unsigned>(comment.size()));
  }
  // Extra entries go in exactly as given, with tag, format and component count taken unchecked
  // from the spec.
  for (const ExifRawEntry& e : spec.ExtraExif)
    vl::test::AddExifEntry(ed, EXIF_IFD_EXIF, static_cast<ExifTag>(e.Tag), static_cast<ExifFormat>(e.Format),
                           e.Components, e.Bytes.data(), static_cast<unsigned>(e.Bytes.size()));
  if (spec.MakerNote) {
    const std::string note = FujiNote();
    vl::test::AddExifEntry(ed, EXIF_IFD_EXIF, EXIF_TAG_MAKER_NOTE, EXIF_FORMAT_UNDEFINED, note.size(),
                           note.data(), static_cast<unsigned>(note.size()));
  }
  return vl::test::SavedAndReleased(ed);
}

std::string PhotoshopPayload(const PhotoSpec& spec) {
  IptcData* data = iptc_data_new();
  iptc_data_set_version(data, IPTC_IIM_VERSION);
  if (spec.IptcUtf8) iptc_data_set_encoding_utf8(data);
  for (const auto& [name, bytes] : spec.Iptc) {
    IptcRecord record;
    IptcTag tag;
    // A dataset name libiptcdata does not know throws rather than being skipped, so a misspelt tag
    // in a test fails loudly.
    if (iptc_tag_find_by_name(name.c_str(), &record, &tag) != 0) throw std::runtime_error("tag " + name);
    IptcDataSet* ds = iptc_dataset_new();
    iptc_dataset_set_tag(ds, record, tag);
    // IPTC_DONT_VALIDATE stores the bytes whatever their length or content.
    iptc_dataset_set_data(ds, reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<unsigned>(bytes.size()), IPTC_DONT_VALIDATE);
    iptc_data_add_dataset(data, ds);
    // After the dataset is added to data, only this function's own reference to it is released
    // here.
    iptc_dataset_unref(ds);
  }
  unsigned char* iptc = nullptr;
  unsigned iptcSize = 0;
  iptc_data_save(data, &iptc, &iptcSize);

  std::string old;
  // With OtherResourceBytes set, an existing Photoshop block is built for the IPTC to join: the
  // 14-byte "Photoshop 3.0\0" header, an 8BIM resource with ID 0x040C and an empty two-byte name
  // (22 bytes so far), a big-endian size, then n bytes of 'T' padded to even length; for n = 5 the
  // size reads 00 00 00 05, followed by TTTTT and one NUL.
  if (spec.OtherResourceBytes > 0) {
    const std::size_t n = spec.OtherResourceBytes;
    old = std::string(
        "Photoshop 3.0\0"
        "8BIM\x04\x0C\0\0",
        22);
    old += {static_cast<char>(n >> 24), static_cast<char>(n >> 16), static_cast<char>(n >> 8),
            static_cast<char>(n)};
    old += std::string(n, 'T');
    if (n % 2 != 0) old += '\0';
  }
  // The output buffer leaves 64 bytes beyond both inputs for the resource header the library
  // writes; the call returns the written size, or a negative value on failure.
  std::string ps3(old.size() + iptcSize + 64, '\0');
  const int size = iptc_jpeg_ps3_save_iptc(
      old.empty() ? nullptr : reinterpret_cast<const unsigned char*>(old.data()),
      static_cast<unsigned>(old.size()), iptc, iptcSize, reinterpret_cast<unsigned char*>(ps3.data()),
      static_cast<unsigned>(ps3.size()));
  // Both buffers are freed before the failure check, so a throw does not leak them.
  iptc_data_free_buf(data, iptc);
  iptc_data_unref(data);
  if (size < 0) throw std::runtime_error("Photoshop block");
  ps3.resize(static_cast<std::size_t>(size));
  return ps3;
}

// The 16-bit big-endian length counts itself plus the payload but not the marker: a 10-byte
// payload gives FF, marker, 00, 0C.
std::string Segment(unsigned char marker, const std::string& payload) {
  const std::size_t length = payload.size() + 2;
  if (length > 0xFFFF) throw std::runtime_error("segment too long");
  return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                     static_cast<char>(length & 0xFF)} +
         payload;
}

// Offset is where the FF marker byte sits; Size covers the marker, the length field and the
// payload.
struct RawSegment {
  unsigned char Marker;
  std::size_t Offset, Size;
};

// The segments up to the scan, walked without the code under test.
std::vector<RawSegment> Walk(const std::string& jpeg, std::size_t& scan) {
  std::vector<RawSegment> segments;
  // Starts at 2 to step over the start-of-image marker, and takes every segment before the scan to
  // carry a length field.
  std::size_t pos = 2;
  while (pos + 4 <= jpeg.size()) {
    const auto marker = static_cast<unsigned char>(jpeg[pos + 1]);
    // 0xDA is start of scan; stopping there leaves scan pointing at that marker, so ScanData
    // returns the scan header, entropy data and end marker.
    if (marker == 0xDA) break;
    const std::size_t length =
        (static_cast<unsigned char>(jpeg[pos + 2]) << 8) | static_cast<unsigned char>(jpeg[pos + 3]);
    segments.push_back({marker, pos, length + 2});
    pos += length + 2;
  }
  scan = pos;
  return segments;
}

// Little-endian, matching the "II" order the TIFF below declares: U32(0x12345678) gives 78 56 34
// 12.
std::string U16(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}
std::string U32(unsigned v) {
  return U16(v & 0xFFFF) + U16(v >> 16);
}

}  // namespace

std::string TiffWithMetadata(const std::string& artist, const std::string& caption) {
  // Each IPTC dataset is 0x1C, record, dataset number, a big-endian two-byte length, then the
  // data; the caption goes in dataset 2:120, and the whole block is padded to a multiple of 4
  // because it is stored as LONGs, with count size / 4.
  std::string iptc = std::string("\x1C\x02\x00\x00\x02\x00\x04", 7);  // record version 4
  iptc += std::string("\x1C\x02\x78", 3) + static_cast<char>(caption.size() >> 8) +
          static_cast<char>(caption.size() & 0xFF) + caption;
  while (iptc.size() % 4 != 0) iptc += '\0';
  const std::string artistText = artist + '\0';
  struct Entry {
    unsigned tag, type, count;
    std::string data;
  };
  // Types: 2 ASCII, 3 SHORT, 4 LONG. The strip offset (273) is filled in below.
  const std::vector<Entry> entries = {
      {256, 3, 1, U16(2)},
      {257, 3, 1, U16(2)},
      {258, 3, 1, U16(8)},
      {259, 3, 1, U16(1)},
      {262, 3, 1, U16(1)},
      {273, 4, 1, U32(0)},
      {277, 3, 1, U16(1)},
      {278, 3, 1, U16(2)},
      {279, 4, 1, U32(4)},
      {315, 2, static_cast<unsigned>(artistText.size()), artistText},
      {33723, 4, static_cast<unsigned>(iptc.size() / 4), iptc},
  };
  // Values too long to fit in an entry are placed right after the directory: 8 header bytes, a
  // 2-byte count, 12 bytes per entry and a 4-byte next-directory offset, so with 11 entries they
  // start at 146.
  const std::size_t outside = 8 + 2 + 12 * entries.size() + 4;
  std::string directory = U16(static_cast<unsigned>(entries.size()));
  std::string values;
  std::size_t stripEntry = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (e.tag == 273) stripEntry = i;
    directory += U16(e.tag) + U16(e.type) + U32(e.count);
    // A value of up to 4 bytes sits in the entry itself, left-aligned and zero-padded; a longer
    // one gets an offset, and the values area is kept at even length so each offset stays
    // word-aligned.
    if (e.data.size() <= 4) {
      std::string inline_ = e.data;
      inline_.resize(4, '\0');
      directory += inline_;
    } else {
      directory += U32(static_cast<unsigned>(outside + values.size()));
      values += e.data;
      if (values.size() % 2 != 0) values += '\0';
    }
  }
  directory += U32(0);
  // The strip offset can only be known once every value is placed, so it is patched afterwards:
  // entry i starts at 2 + 12 * i in the directory and its value field 8 bytes later, and the four
  // pixel bytes follow the values.
  directory.replace(2 + 12 * stripEntry + 8, 4, U32(static_cast<unsigned>(outside + values.size())));
  // "II*\0" marks a little-endian TIFF, and U32(8) puts the first directory straight after this
  // 8-byte header.
  return std::string("II*\0", 4) + U32(8) + directory + values + std::string(4, '\x80');
}

std::string CameraJpeg(const PhotoSpec& spec) {
  const std::string picture = RgbJpeg(CornerMarkedPicture());
  std::size_t scan = 0;
  const std::vector<RawSegment> segments = Walk(picture, scan);
  // After the JFIF segment.
  const std::size_t at = segments.at(0).Offset + segments.at(0).Size;
  std::string extra;
  if (spec.Exif) extra += Segment(0xE1, ExifPayload(spec));
  if (!spec.Comment.empty()) extra += Segment(0xFE, spec.Comment);
  if (!spec.Iptc.empty()) extra += Segment(0xED, PhotoshopPayload(spec));
  return picture.substr(0, at) + extra + picture.substr(at);
}

std::string ScanData(const std::string& jpeg) {
  std::size_t scan = 0;
  Walk(jpeg, scan);
  return jpeg.substr(scan);
}

std::vector<std::string> SegmentsWithMarker(const std::string& jpeg, unsigned char marker) {
  std::size_t scan = 0;
  std::vector<std::string> found;
  for (const RawSegment& s : Walk(jpeg, scan))
    if (s.Marker == marker) found.push_back(jpeg.substr(s.Offset, s.Size));
  return found;
}

std::vector<std::pair<std::string, std::string>> IptcOf(const std::string& jpeg) {
  std::vector<std::pair<std::string, std::string>> datasets;
  for (const std::string& segment : SegmentsWithMarker(jpeg, 0xED)) {
    // Skipping 4 bytes passes over the marker and length to reach the Photoshop block; an offset
    // of 0 or below means it holds no IPTC, and the segment is skipped.
    const auto* ps3 = reinterpret_cast<const unsigned char*>(segment.data() + 4);
    const auto size = static_cast<unsigned>(segment.size() - 4);
    unsigned length = 0;
    const int offset = iptc_jpeg_ps3_find_iptc(ps3, size, &length);
    if (offset <= 0) continue;
    IptcData* data = iptc_data_new_from_data(ps3 + offset, length);
    for (unsigned i = 0; data != nullptr && i < data->count; ++i) {
      const IptcDataSet* ds = data->datasets[i];
      // Envelope-record datasets and the record-version dataset 2:0 are left out, so only content
      // datasets such as the caption are returned.
      if (ds->record == IPTC_RECORD_OBJECT_ENV || (ds->record == IPTC_RECORD_APP_2 && ds->tag == 0)) continue;
      datasets.emplace_back(iptc_tag_get_name(ds->record, ds->tag),
                            std::string(reinterpret_cast<const char*>(ds->data), ds->size));
    }
    if (data != nullptr) iptc_data_unref(data);
  }
  return datasets;
}

}  // namespace vl::test
