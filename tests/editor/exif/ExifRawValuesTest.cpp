// The EXIF viewer's raw view: every format's values as stored, read in the file's byte order, on
// generated JPEG files of both byte orders.

#include <gtest/gtest.h>
#include <libexif/exif-utils.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ExifFixtures.h"
#include "TestEnvironment.h"
#include "editor/tools/ExifViewer_VL.h"
#include "platform/metadata/ExifRawValue.h"

using vl::test::CameraJpeg;
using vl::test::ExifRawEntry;
using vl::test::PhotoSpec;

namespace {

// Stored bytes of the values in the file's byte order, as a camera would write them.
class Stored {
 public:
  // libexif's byte order is chosen once; every helper below writes its values in it.
  explicit Stored(bool bigEndian) : order_(bigEndian ? EXIF_BYTE_ORDER_MOTOROLA : EXIF_BYTE_ORDER_INTEL) {}
  std::string Shorts(std::initializer_list<unsigned> values) const {
    return Each(values, 2, [this](unsigned char* b, unsigned v) { exif_set_short(b, order_, v); });
  }
  std::string Longs(std::initializer_list<unsigned> values) const {
    return Each(values, 4, [this](unsigned char* b, unsigned v) { exif_set_long(b, order_, v); });
  }
  std::string SLongs(std::initializer_list<int> values) const {
    return Each(values, 4, [this](unsigned char* b, int v) { exif_set_slong(b, order_, v); });
  }
  // Eight bytes: the numerator's four, then the denominator's four, each in the chosen order.
  std::string Rational(unsigned num, unsigned den) const {
    unsigned char b[8];
    exif_set_rational(b, order_, ExifRational{num, den});
    return std::string(reinterpret_cast<char*>(b), 8);
  }
  std::string SRational(int num, int den) const {
    unsigned char b[8];
    exif_set_srational(b, order_, ExifSRational{num, den});
    return std::string(reinterpret_cast<char*>(b), 8);
  }
  // Copies the value's native bytes and reverses them for Motorola order; for 1.5f, Intel stores
  // 00 00 C0 3F and Motorola 3F C0 00 00.
  template <typename Real>
  std::string Real_(Real value) const {
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);  // this machine is little-endian
    if (order_ == EXIF_BYTE_ORDER_MOTOROLA) std::reverse(bytes.begin(), bytes.end());
    return bytes;
  }

 private:
  // Each value is set into a four-byte scratch buffer and only its first size bytes are kept, so a
  // short adds two bytes and a long four.
  template <typename T, typename Set>
  static std::string Each(std::initializer_list<T> values, std::size_t size, Set set) {
    std::string bytes;
    for (const T v : values) {
      unsigned char b[4];
      set(b, v);
      bytes.append(reinterpret_cast<char*>(b), size);
    }
    return bytes;
  }
  ExifByteOrder order_;
};

struct RawCase {
  ExifRawEntry entry;
  std::string raw;  // what the raw view shows
};

std::vector<RawCase> Cases(bool bigEndian) {
  const Stored s(bigEndian);
  std::string bytes300;
  // 300 bytes counting 0 to 255 and again from 0; the raw view lists only the first 256, then the
  // total.
  for (int i = 0; i < 300; ++i) bytes300 += static_cast<char>(i % 256);
  std::string first256;
  // The expected list "0, 1, ..., 255", comma-separated.
  for (int i = 0; i < 256; ++i) first256 += (i > 0 ? ", " : "") + std::to_string(i);
  // The viewer has no name for these tags, so each appears as "Tag 0xF0..". The expected text is
  // the same in both byte orders; only the stored bytes follow the order. Signed formats read as
  // two's complement, so 0xFFFE is -2 and 0xFF is -1. ASCII escapes quote, backslash, control and
  // non-ASCII bytes, drops one final NUL and keeps inner NULs as \x00. UNDEFINED shows upper-case
  // hex.
  return {
      {{0xF001, EXIF_FORMAT_BYTE, 3, std::string("\x01\x02\xFF", 3)}, "1, 2, 255"},
      {{0xF002, EXIF_FORMAT_SBYTE, 2, std::string("\xFF\x7F", 2)}, "-1, 127"},
      {{0xF003, EXIF_FORMAT_SHORT, 2, s.Shorts({200, 65535})}, "200, 65535"},
      {{0xF004, EXIF_FORMAT_SSHORT, 1, s.Shorts({0xFFFE})}, "-2"},
      {{0xF005, EXIF_FORMAT_LONG, 2, s.Longs({70000, 4294967295u})}, "70000, 4294967295"},
      {{0xF006, EXIF_FORMAT_SLONG, 1, s.SLongs({-70000})}, "-70000"},
      {{0xF007, EXIF_FORMAT_RATIONAL, 2, s.Rational(1, 125) + s.Rational(56, 10)}, "1/125, 56/10"},
      {{0xF008, EXIF_FORMAT_SRATIONAL, 1, s.SRational(-1, 3)}, "-1/3"},
      {{0xF009, EXIF_FORMAT_FLOAT, 2, s.Real_(1.5f) + s.Real_(0.1f)}, "1.5, 0.1"},
      {{0xF00A, EXIF_FORMAT_DOUBLE, 1, s.Real_(-0.25)}, "-0.25"},
      {{0xF00B, EXIF_FORMAT_ASCII, 12, std::string("Ann \"B\"\\\n\xC3\x86\0", 12)},
       R"("Ann \"B\"\\\x0A\xC3\x86")"},
      {{0xF00C, EXIF_FORMAT_ASCII, 5, std::string("a\0b\0\0", 5)}, R"("a\x00b\x00")"},
      {{0xF00D, EXIF_FORMAT_UNDEFINED, 4, std::string("\x00\x41\xFF\x0A", 4)}, "00 41 FF 0A"},
      {{0xF00E, EXIF_FORMAT_BYTE, 300, bytes300}, first256 + " ... (300 in all)"},
  };
}

std::string WritePhoto(const PhotoSpec& spec, const std::string& name) {
  const auto path = vl::test::MakeTempDir("photos") / name;
  vl::test::WriteFileBytes(path, CameraJpeg(spec));
  return path.string();
}

// Returns the first line beginning with start; a missing one gives a text naming it, so the
// failing EXPECT_EQ shows what was looked for.
std::string LineOf(const std::vector<std::string>& lines, const std::string& start) {
  for (const std::string& line : lines)
    if (line.starts_with(start)) return line;
  return "(no line " + start + ")";
}

}  // namespace

TEST(ExifRawValues, EachFormatIsShownAsStoredInEitherByteOrder) {
  for (const bool bigEndian : {false, true}) {
    SCOPED_TRACE(bigEndian ? "Motorola" : "Intel");
    PhotoSpec spec;
    spec.BigEndian = bigEndian;
    for (const RawCase& c : Cases(bigEndian)) spec.ExtraExif.push_back(c.entry);
    const std::string jpeg = CameraJpeg(spec);
    // The segment starts with the marker (2 bytes), its length (2) and "Exif" with two NULs (6),
    // so offset 10 holds the TIFF byte-order mark, II or MM.
    ASSERT_EQ(vl::test::SegmentsWithMarker(jpeg, 0xE1).at(0).substr(10, 2), bigEndian ? "MM" : "II");

    TExifViewer viewer;
    viewer.LoadFile(WritePhoto(spec, bigEndian ? "mm.jpg" : "ii.jpg"));
    // Kept before the switch, to compare with once raw is turned off again.
    const std::vector<std::string> readable = viewer.ExifLines();
    viewer.SetRawValues(true);
    for (const RawCase& c : Cases(bigEndian)) {
      char tag[16];
      // Four upper-case hex digits: 0xF00B gives "Tag 0xF00B".
      std::snprintf(tag, sizeof tag, "Tag 0x%04X", c.entry.Tag);
      EXPECT_EQ(LineOf(viewer.ExifLines(), std::string(tag) + ": "), std::string(tag) + ": " + c.raw);
    }
    // The camera's own tags, raw and readable.
    const std::pair<const char*, const char*> known[] = {
        {"Exposure Time: ", "1/125"}, {"F-Number: ", "56/10"}, {"Manufacturer: ", "\"FUJIFILM\""}};
    // For the camera's own tags the raw line must differ from the readable one, so the switch is
    // seen to act on them.
    for (const auto& [start, raw] : known) {
      EXPECT_EQ(LineOf(viewer.ExifLines(), start), std::string(start) + raw);
      EXPECT_NE(LineOf(readable, start), std::string(start) + raw);
    }
    viewer.SetRawValues(false);
    EXPECT_EQ(viewer.ExifLines(), readable);
  }
}

TEST(ExifRawValues, OnlyTheTagsValuesChange) {
  PhotoSpec spec;
  spec.MakerNote = true;
  spec.Comment = "From the pier";
  TExifViewer viewer;
  viewer.LoadFile(WritePhoto(spec, "photo.jpg"));
  EXPECT_FALSE(viewer.RawValues());
  const std::vector<std::string> readable = viewer.ExifLines();
  viewer.SetRawValues(true);
  EXPECT_TRUE(viewer.RawValues());
  const std::vector<std::string>& raw = viewer.ExifLines();
  // The same count of lines: here the raw view changes values and adds or drops no line.
  ASSERT_EQ(raw.size(), readable.size());
  const auto maker = std::find(readable.begin(), readable.end(), " -- Maker Specific Data ---- ");
  ASSERT_NE(maker, readable.end());
  // From the maker's data on (maker's tags, comment, summaries) nothing differs.
  const auto from = static_cast<std::size_t>(maker - readable.begin());
  // Everything from the maker heading to the end equals the readable lines, while something before
  // it differs.
  EXPECT_EQ(std::vector<std::string>(raw.begin() + static_cast<long>(from), raw.end()),
            std::vector<std::string>(readable.begin() + static_cast<long>(from), readable.end()));
  EXPECT_NE(std::vector<std::string>(raw.begin(), raw.begin() + static_cast<long>(from)),
            std::vector<std::string>(readable.begin(), readable.begin() + static_cast<long>(from)));
}

TEST(ExifRawValues, OnlyTheComponentsTheBytesHoldAreRead) {
  using vl::metadata::RawExifValue;
  // Three shorts declared, two stored; a count below the bytes reads only that many.
  EXPECT_EQ(RawExifValue(EXIF_FORMAT_SHORT, std::string("\x01\x00\x02\x00", 4), 3, false), "1, 2");
  EXPECT_EQ(RawExifValue(EXIF_FORMAT_SHORT, std::string("\x01\x00\x02\x00", 4), 1, false), "1");
  // A rational needs eight bytes; four give an empty result.
  EXPECT_EQ(RawExifValue(EXIF_FORMAT_RATIONAL, std::string("\x00\x00\x00\x01", 4), 1, true), "");
  // The count, not the string's length, bounds the ASCII value.
  EXPECT_EQ(RawExifValue(EXIF_FORMAT_ASCII, "abc", 2, false), "\"ab\"");
  // A format no standard names shows its bytes.
  EXPECT_EQ(RawExifValue(99, std::string("\x12\x34", 2), 2, false), "12 34");
}
