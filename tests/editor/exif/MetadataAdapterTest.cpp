// The metadata adapter on generated files: where a new Photoshop block goes, IPTC texts and their
// byte limits in either encoding, and the XML's escaping.

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <filesystem>
#include <functional>
#include <string>

#include "ExifFixtures.h"
#include "FifoTraps.h"
#include "TestEnvironment.h"
#include "platform/metadata/IptcBlock.h"
#include "platform/metadata/JpegSegments.h"
#include "platform/metadata/MetadataXml.h"
#include "platform/metadata/PictureMetadata.h"
#include "pool/Exceptions.h"

using namespace vl::metadata;
using vl::test::CameraJpeg;
using vl::test::PhotoSpec;
using vl::test::ScanData;

namespace {

// Collects the marker byte of each segment ReadJpegLayout finds, in file order, so a test can
// compare the layout as a plain list.
std::vector<unsigned char> Markers(const std::string& jpeg) {
  std::vector<unsigned char> markers;
  for (const JpegSegment& s : ReadJpegLayout(jpeg).Segments) markers.push_back(s.Marker);
  return markers;
}

}  // namespace

// Each case starts from a camera JPEG that carries a comment segment (0xFE). The new APP13 block
// (0xED) must land after APP0 and APP1 and ahead of the comment, or take the old block's place,
// which in these files sits after the comment.
TEST(JpegSegments, PhotoshopBlockGoesAfterJfifAndExifOrInPlaceOfTheOldOne) {
  // The signature ends in a NUL, so the length 14 is given explicitly: a plain literal would stop
  // at the NUL and drop it from the block.
  const std::string block = std::string("Photoshop 3.0\0", 14) + "new";
  struct Case {
    const char* what;
    PhotoSpec spec;
    std::string block;
    // Only this many leading markers are compared, so whatever follows (tables, frame header,
    // scan) does not matter.
    std::vector<unsigned char> markers;  // before the frame header's tables
  };
  PhotoSpec exifOnly;
  exifOnly.Comment = "hello";
  PhotoSpec withIptc = exifOnly;
  withIptc.Iptc = {{"Caption", "old"}};
  // The cases cover insertion into a file with no block, in-place replacement of an existing
  // block, and an empty block, which removes the segment entirely.
  const Case cases[] = {
      {"no block yet", exifOnly, block, {0xE0, 0xE1, 0xED, 0xFE}},
      {"block replaced in place", withIptc, block, {0xE0, 0xE1, 0xFE, 0xED}},
      {"empty block removes it", withIptc, "", {0xE0, 0xE1, 0xFE}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string before = CameraJpeg(c.spec);
    const std::string after = WithPhotoshopBlock(before, c.block);
    std::vector<unsigned char> markers = Markers(after);
    // Cuts the actual list to the expected length. If the file has fewer markers, resize pads with
    // zero bytes and the comparison fails.
    markers.resize(c.markers.size());
    EXPECT_EQ(markers, c.markers);
    EXPECT_EQ(PhotoshopBlock(ReadJpegLayout(after)), c.block);
    // Only the Photoshop segment may change: the scan data and the Exif payload must stay byte for
    // byte the same.
    EXPECT_EQ(ScanData(after), ScanData(before));
    EXPECT_EQ(ExifPayload(ReadJpegLayout(after)), ExifPayload(ReadJpegLayout(before)));
  }
}

// The damaged inputs are a GIF header, a JPEG cut after 30 bytes, and an SOI plus APP1 marker
// whose two-byte length is cut short.
TEST(JpegSegments, DamagedFilesAreRefused) {
  const std::string jpeg = CameraJpeg({});
  for (const std::string& bad :
       {std::string("GIF89a"), jpeg.substr(0, 30), std::string("\xFF\xD8\xFF\xE1\x00", 5)}) {
    EXPECT_FALSE(ReadJpegLayout(bad).Valid);
    // On damaged input, writing does not hand back an unchanged string; it throws.
    EXPECT_THROW(WithPhotoshopBlock(bad, "x"), Exception);
  }
}

TEST(IptcBlock, LimitsCountBytesOfTheBlocksEncoding) {
  // ObjectName holds 64 bytes.
  struct Case {
    const char* what;
    bool utf8;
    std::string text;
    bool fits;
    std::string stored;
  };
  // Thirty-two two-byte UTF-8 letters are exactly 64 bytes, the ObjectName limit.
  const std::string e32 = [] {
    std::string s;
    for (int i = 0; i < 32; ++i) s += "\xC3\xA9";  // é
    return s;
  }();
  // In the UTF-8 cases, 64 bytes fit and 65 are refused. In the legacy cases, 64 é letters are 128
  // UTF-8 bytes but only 64 Windows-1252 bytes (each 0xE9), so they fit. The three-byte euro sign
  // is stored as the single byte 0x80.
  const Case cases[] = {
      {"UTF-8: 32 two-byte letters fill 64 bytes", true, e32, true, e32},
      {"UTF-8: one letter more is refused", true, e32 + "a", false, ""},
      {"legacy: 64 letters of Windows-1252 fit", false, e32 + e32, true, std::string(64, '\xE9')},
      {"legacy: the euro sign is one byte", false, "\xE2\x82\xAC", true, "\x80"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PhotoSpec spec;
    spec.IptcUtf8 = c.utf8;
    // A single entry, so index 0 in SetValue and Entry is this ObjectName.
    spec.Iptc = {{"ObjectName", "x"}};
    auto block = IptcBlock::FromJpeg(CameraJpeg(spec));
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->Entry(0).MaxBytes, 64u);
    // A refused text throws and leaves the stored value as it was.
    if (!c.fits) {
      EXPECT_THROW(block->SetValue(0, c.text), Exception);
      EXPECT_EQ(block->Entry(0).Value, "x");
      continue;
    }
    // SetValue reports true when the value changed. Entry gives the text back as UTF-8, while
    // Bytes holds the stored form, which is what `stored` is searched for.
    EXPECT_TRUE(block->SetValue(0, c.text));
    EXPECT_EQ(block->Entry(0).Value, c.text);
    EXPECT_NE(block->Bytes().find(c.stored), std::string::npos);
  }
}

// The Windows-1252 "Köln" is shown as UTF-8. Setting two CJK letters, which Windows-1252 cannot
// hold, switches the whole block to declared UTF-8 and re-encodes the existing entry too.
TEST(IptcBlock, LegacyBlockTakesTextsWindows1252CannotHoldByBecomingUtf8) {
  PhotoSpec spec;
  spec.IptcUtf8 = false;
  spec.Iptc = {{"City", "K\xF6ln"}, {"ObjectName", "x"}};  // Köln in Windows-1252
  auto block = IptcBlock::FromJpeg(CameraJpeg(spec));
  ASSERT_TRUE(block.has_value());
  EXPECT_FALSE(block->DeclaresUtf8());
  EXPECT_EQ(block->Entry(0).Value, "K\xC3\xB6ln");
  block->SetValue(1, "\xE6\x9D\xB1\xE4\xBA\xAC");  // two CJK letters
  EXPECT_TRUE(block->DeclaresUtf8());
  EXPECT_EQ(block->Entry(0).Value, "K\xC3\xB6ln");
  EXPECT_EQ(block->Entry(1).Value, "\xE6\x9D\xB1\xE4\xBA\xAC");
  // The old text is now stored as UTF-8 as well.
  EXPECT_NE(block->Bytes().find("K\xC3\xB6ln"), std::string::npos);
}

// The stored bytes are UTF-8 although the block does not declare it. Setting the shown value back
// must report no change and leave the block's bytes identical.
TEST(IptcBlock, UnchangedTextsKeepTheirStoredBytes) {
  // Undeclared UTF-8, as many tools write it: showing and setting it back must not re-encode it.
  PhotoSpec spec;
  spec.IptcUtf8 = false;
  spec.Iptc = {{"City", "K\xC3\xB6ln"}};
  auto block = IptcBlock::FromJpeg(CameraJpeg(spec));
  ASSERT_TRUE(block.has_value());
  const std::string before = block->Bytes();
  EXPECT_FALSE(block->SetValue(0, block->Entry(0).Value));
  EXPECT_EQ(block->Bytes(), before);
}

// The text carries markup characters, both quote kinds, an ampersand, a newline and the control
// byte 0x01. The read-back expects the newline kept and 0x01 dropped; the file name's ampersand
// must survive in an attribute.
TEST(MetadataXml, TextsAreEscapedAndTheDocumentReadsBack) {
  const std::vector<MetadataLine> iptc = {
      {"Caption", "Caption/Abstract", "<a href=\"x\">Tom & 'Jerry'</a>\nline\x01two", std::nullopt}};
  const std::vector<MetadataLine> exif = {{"Make", "Manufacturer", "ACME", std::nullopt}};
  std::string text;
  // One of the three list pointers is null; the document must still be well-formed and simply
  // contain no entries for it.
  for (const std::string& line : MetadataXmlLines({"a&b.jpg", &exif, nullptr, &iptc})) text += line + "\n";
  QXmlStreamReader xml(QString::fromStdString(text));
  QStringList values;
  QString file;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == u"metadata") file = xml.attributes().value("file").toString();
    if (xml.isStartElement() && (xml.name() == u"dataset" || xml.name() == u"tag")) {
      const QString name = xml.attributes().value("name").toString();
      // Collects name=text for each dataset and tag element in document order, which puts the Exif
      // tag before the IPTC dataset.
      values << name + "=" + xml.readElementText();
    }
  }
  // On a parse error the whole generated document is printed to help find the bad escape.
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << text;
  EXPECT_EQ(file, "a&b.jpg");
  EXPECT_EQ(values, QStringList({"Make=ACME", "Caption=<a href=\"x\">Tom & 'Jerry'</a>\nlinetwo"}));
}

// The EXIF and IPTC forms read a picture's metadata from the file: a FIFO named like a photo is
// refused at once with a message naming it, never read.
TEST(PictureMetadata, AFifoNamedLikeAPhotoIsRefusedAtOnceNamingIt) {
  const std::filesystem::path dir = vl::test::MakeTempDir("metadata");
  const std::filesystem::path fifo = dir / "pipe.jpg";
  vl::test::MakeFifo(fifo);
  // Runs a read under ReturnsPromptly with the FIFO path listed, catching EFOpenError. It returns
  // that error's message, or an empty string if nothing was thrown.
  const auto refusal = [&](const std::function<void()>& read) {
    std::string message;
    EXPECT_TRUE(vl::test::ReturnsPromptly(
        [&] {
          try {
            read();
          } catch (const EFOpenError& e) {
            message = e.Message();
          }
        },
        {fifo}));
    return message;
  };
  const std::string expected = "The file \"" + fifo.string() + "\" is not a regular file";
  EXPECT_EQ(refusal([&] { PictureMetadata::Read(fifo.string()); }), expected);
  // A photo read, then put in place of by a FIFO before its fields are written.
  const std::filesystem::path photo = dir / "photo.jpg";
  vl::test::WriteFileBytes(photo, CameraJpeg({}));
  // The read itself succeeds from a real file. Only then is the file replaced by a FIFO, so the
  // refusal has to happen at write time.
  PictureMetadata read = PictureMetadata::Read(photo.string());
  read.Iptc().AddTag("Caption");
  std::filesystem::remove(photo);
  vl::test::MakeFifo(photo);
  const std::string photoExpected = "The file \"" + photo.string() + "\" is not a regular file";
  std::string message;
  EXPECT_TRUE(vl::test::ReturnsPromptly(
      [&] {
        try {
          read.Write(true, std::nullopt);
        } catch (const EFOpenError& e) {
          message = e.Message();
        }
      },
      {photo}));
  EXPECT_EQ(message, photoExpected);
}
