#pragma once
// Camera-like JPEG files built by the tests: an Exif segment made with libexif (with a maker's note
// libexif can read, on request), a comment segment, and IPTC in a Photoshop resource block made
// with libiptcdata, all in front of a small real picture.

#include <string>
#include <utility>
#include <vector>

namespace vl::test {

// An entry added to the Exif directory as given: its format's TIFF type code (1 BYTE ... 12 DOUBLE),
// the count of components and the stored bytes, already in the file's byte order.
struct ExifRawEntry {
  unsigned Tag = 0;
  int Format = 0;
  unsigned long Components = 0;
  std::string Bytes;
};

struct PhotoSpec {
  bool Exif = true;
  bool BigEndian = false;  // Motorola byte order; Intel otherwise
  std::vector<ExifRawEntry> ExtraExif;
  bool MakerNote = false;
  std::string UserComment;  // EXIF UserComment (ASCII), none when empty
  std::string Comment;      // a comment segment, none when empty
  // IPTC datasets by tag name with their stored bytes; no IPTC when empty.
  std::vector<std::pair<std::string, std::string>> Iptc;
  bool IptcUtf8 = true;  // whether the IPTC declares UTF-8
  // The size of a thumbnail resource stored in the Photoshop block beside the IPTC (0: none).
  std::size_t OtherResourceBytes = 0;
};

std::string CameraJpeg(const PhotoSpec& spec);

// A 2 x 2 grey TIFF file (Intel order) whose directory names the artist and carries an IPTC block
// with a caption.
std::string TiffWithMetadata(const std::string& artist, const std::string& caption);

// The bytes from the start-of-scan marker to the end: the coded picture.
std::string ScanData(const std::string& jpeg);
// The whole segments with that marker (0xE1 for Exif ...), in file order.
std::vector<std::string> SegmentsWithMarker(const std::string& jpeg, unsigned char marker);

// The IPTC datasets of a JPEG file as read by libiptcdata itself: tag name and stored bytes, in
// stored order, the record version and envelope left out.
std::vector<std::pair<std::string, std::string>> IptcOf(const std::string& jpeg);

}  // namespace vl::test
