// Picture files whose pixel data ends before the size their header claims are damaged, in every
// format whose pixels we check ourselves: each is refused with a message that names the file, before
// a picture of the claimed size is made.
#include <FreeImage.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "DamagedPictures.h"
#include "platform/picture/BmpReader.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/LegacyFormats.h"
#include "platform/picture/PcxCodec.h"
#include "pool/Exceptions.h"

namespace vl::picture {
namespace {

std::string Word(unsigned v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

// A Targa header (no id, no colour map) of width x height at 24 bits, then `data`.
std::string Targa(int type, unsigned width, unsigned height, const std::string& data) {
  std::string header(18, '\0');
  header[2] = static_cast<char>(type);
  header.replace(12, 2, Word(width));
  header.replace(14, 2, Word(height));
  header[16] = 24;
  return header + data;
}

// A PCX header of width x height, three planes of 8 bits, run-length encoded, then `data`.
std::string Pcx(unsigned width, unsigned height, const std::string& data) {
  std::string header(128, '\0');
  header[0] = 0x0A;
  header[1] = 5;
  header[2] = 1;
  header[3] = 8;
  header.replace(8, 2, Word(width - 1));
  header.replace(10, 2, Word(height - 1));
  header[65] = 3;
  header.replace(66, 2, Word(width));
  return header + data;
}

// A GIF of two colours whose logical screen and one picture claim width x height, with `data` as the
// picture's compressed data in sub-blocks of up to 255 bytes, then the trailer.
std::string Gif(unsigned width, unsigned height, const std::string& data) {
  std::string gif = "GIF89a" + Word(width) + Word(height) + std::string("\x80\0\0", 3) +
                    std::string("\0\0\0\xFF\xFF\xFF", 6) + "," + Word(0) + Word(0) + Word(width) +
                    Word(height) + std::string(1, '\0') + "\x02";
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::string block = data.substr(at, 255);
    gif += static_cast<char>(block.size());
    gif += block;
  }
  return gif + std::string(1, '\0') + ";";
}

std::string Repeat(int count, const std::string& packet) {
  std::string runs;
  for (int i = 0; i < count; ++i) runs += packet;
  return runs;
}

struct Case {
  const char* name;  // the file name, with the extension that chooses the reader
  std::string bytes;
};

Bitmap32 Decode(const Case& c) {
  const std::string name = c.name;
  const std::string ext = name.substr(name.find_last_of('.'));
  std::string upper = ext;
  for (char& ch : upper) ch = static_cast<char>(ch >= 'a' && ch <= 'z' ? ch - 'a' + 'A' : ch);
  if (IsLegacyExtension(upper)) return DecodeLegacy(c.bytes, upper, name);
  // As the image machine reads any other file: bitmaps ourselves, the rest through FreeImage.
  if (c.bytes.starts_with("BM")) return DecodeBmp(c.bytes, name);
  return DecodeWithFreeImage(c.bytes, name, TypeChoice::ContentThenName, name);
}

TEST(TruncatedPictures, APictureWhoseDataEndsEarlyIsRefusedAsDamaged) {
  const Bitmap32 picture = test::BusyPicture(64, 48);
  const std::string tga = EncodeWithFreeImage(picture, "tga", 0, "a.tga");
  const std::string tgaRle = EncodeWithFreeImage(picture, "tga", TARGA_SAVE_RLE, "a.tga");
  const Case cases[] = {
      // 518 bytes that claim 4000 x 4000 pixels.
      {"claims.tga", Targa(2, 4000, 4000, std::string(500, '\x40'))},
      {"cut.tga", test::CutShort(tga)},
      {"cut-rle.tga", test::CutShort(tgaRle)},
      // Run-length packets of 128 pixels each that stop far short of 4000 x 4000.
      {"claims-rle.tga", Targa(10, 4000, 4000, Repeat(100, "\xFF\x40\x40\x40"))},
      {"cut.afi", test::CutShort(EncodeLegacy(picture, ".AFI", "a.afi"))},
      {"cut.vst", test::CutShort(EncodeLegacy(picture, ".VST", "a.vst"))},
      {"cut.pcx", test::CutShort(EncodePcx(picture))},
      {"claims.pcx", Pcx(4000, 4000, Repeat(200, "\xFF\x40"))},
      {"cut.pcc", test::CutShort(EncodeLegacy(picture, ".PCC", "a.pcc"))},
      {"cut.dcx", test::CutShort(EncodeDcx(picture), 0.8)},
      {"cut.bmp", test::CutShortBmp()},
      // 431 bytes that claim 4000 x 4000 pixels.
      {"claims.gif", Gif(4000, 4000, Repeat(100, "\x40\x7F\x3C\x1E"))},
      {"cut.gif", test::CutShort(EncodeWithFreeImage(picture, "gif", 0, "a.gif"))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      const Bitmap32 decoded = Decode(c);
      ADD_FAILURE() << "decoded as " << decoded.Width() << " x " << decoded.Height();
    } catch (const Exception& e) {
      const std::string message = e.Message();
      EXPECT_NE(message.find(std::string("\"") + c.name + "\""), std::string::npos) << message;
      EXPECT_NE(message.find("the file ends before its pixels do"), std::string::npos) << message;
    }
  }
}

TEST(TruncatedPictures, WholeFilesOfTheSameFormatsStillDecode) {
  const Bitmap32 picture = test::BusyPicture(64, 48);
  const Case cases[] = {
      {"a.tga", EncodeWithFreeImage(picture, "tga", 0, "a.tga")},
      {"a-rle.tga", EncodeWithFreeImage(picture, "tga", TARGA_SAVE_RLE, "a.tga")},
      {"a.afi", EncodeLegacy(picture, ".AFI", "a.afi")},
      {"a.pcx", EncodePcx(picture)},
      {"a.dcx", EncodeDcx(picture)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Decode(c), picture);
  }
  // A GIF keeps a palette of its picture: the whole file decodes at its full size. Large enough that
  // its code table fills and starts again, small enough to need one code width only.
  for (const auto& [width, height] : {std::pair{640, 480}, std::pair{3, 2}}) {
    const Case gif{"a.gif", EncodeWithFreeImage(test::BusyPicture(width, height), "gif", 0, "a.gif")};
    SCOPED_TRACE(width);
    const Bitmap32 decoded = Decode(gif);
    EXPECT_EQ(decoded.Width(), width);
    EXPECT_EQ(decoded.Height(), height);
  }
}

}  // namespace
}  // namespace vl::picture
