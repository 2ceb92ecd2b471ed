/*
 * Tests picture loading from raw bytes up to the show's loader. BMP files are built byte by byte
 * in eight stored layouts of one 2 x 2 picture, and DecodeBmp must return the same bitmap for
 * each, raise for every cut or damaged header, and either decode or raise for any single damaged
 * byte. JPEGs come from Qt's encoder or from the shared fixtures. LoadGfx is run on files written
 * into a per-test temporary folder and checked against the expected picture, the exception text,
 * or the text picture it draws in place of a missing or non-picture file.
 */
#include "replayer/LoadGfx_VL.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "FifoTraps.h"
#include "HostileJpegs.h"
#include "JpegFixtures.h"
#include "TestEnvironment.h"
#include "platform/picture/BmpReader.h"
#include "platform/picture/PictureLimits.h"
#include "platform/text/TextLayout.h"
#include "pool/kestroError.h"

namespace fs = std::filesystem;
using vl::Color32FromARGB;

namespace {

// Opaque colours, built as alpha, red, green, blue; the same four make up both the expected
// picture and the palettes.
const vl::Color32 kRed = Color32FromARGB(255, 255, 0, 0);
const vl::Color32 kGreen = Color32FromARGB(255, 0, 255, 0);
const vl::Color32 kBlue = Color32FromARGB(255, 0, 0, 255);
const vl::Color32 kWhite = Color32FromARGB(255, 255, 255, 255);

// Appends the low byte first, as BMP headers store numbers: 0x1234 gives 0x34 then 0x12.
void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Two little-endian halves, low half first, so 2835 is stored as 0x13, 0x0B, 0, 0.
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A BMP file with an info header: the palette (BGRx entries) and the pixel bytes as given.
std::string MakeBmp(int width, int height, int bits, std::uint32_t compression, const std::string& palette,
                    const std::string& pixels, const std::string& masks = {}) {
  // The 40-byte info header: its size, width, height, planes, bit count, compression, image size,
  // two resolutions, colours used and important colours.
  std::string header;
  Put32(header, 40);
  // A negative size keeps its two's complement bits, so a height of -2 is stored as 0xFFFFFFFE,
  // which marks top-down rows.
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  Put16(header, 1);
  Put16(header, static_cast<unsigned>(bits));
  Put32(header, compression);
  Put32(header, static_cast<std::uint32_t>(pixels.size()));
  Put32(header, 2835);
  Put32(header, 2835);
  // Each BGRx palette entry takes four bytes, so the colour count is the byte count over four.
  Put32(header, static_cast<std::uint32_t>(palette.size() / 4));
  Put32(header, 0);
  // Pixel data follows the 14-byte file header, the info header, any masks and the palette: 54 for
  // the 24-bit cases, 70 with a four-entry palette, 66 with three 32-bit masks.
  const std::uint32_t offset = static_cast<std::uint32_t>(14 + header.size() + masks.size() + palette.size());
  std::string file = "BM";
  // The file size field; the two reserved 16-bit fields after it stay zero.
  Put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  return file + header + masks + palette + pixels;
}

// Palette entries in BMP order: blue, green, red, then a zero byte.
std::string Bgrx(std::initializer_list<vl::Color32> colours) {
  std::string s;
  for (vl::Color32 c : colours) {
    s += static_cast<char>(vl::BlueOf(c));
    s += static_cast<char>(vl::GreenOf(c));
    s += static_cast<char>(vl::RedOf(c));
    s += '\0';
  }
  return s;
}

// Each int becomes one char, so 255 is stored as the byte 0xFF.
std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// The 2 x 2 picture every BMP case describes: red, green on the top row; blue, white below.
vl::Bitmap32 Expected() {
  vl::Bitmap32 b(2, 2);
  b.SetPixel(0, 0, kRed);
  b.SetPixel(1, 0, kGreen);
  b.SetPixel(0, 1, kBlue);
  b.SetPixel(1, 1, kWhite);
  return b;
}

struct BmpCase {
  const char* Name;
  std::string File;
};

std::vector<BmpCase> BmpCases() {
  // Palette indices 0 to 3 are red, green, blue and white, the order the paletted cases use.
  const std::string pal = Bgrx({kRed, kGreen, kBlue, kWhite});
  // A 24-bit row of two pixels is six BGR bytes padded to eight, since rows are kept to multiples
  // of four bytes.
  const std::string bottomRow24 = Bytes({255, 0, 0, 255, 255, 255, 0, 0});  // blue, white, padding
  const std::string topRow24 = Bytes({0, 0, 255, 0, 255, 0, 0, 0});         // red, green, padding
  // Red, green and blue masks for 5-6-5 pixels under compression 3, written between the header and
  // the palette; blue 0x001F is stored as 1F 00 and red 0xF800 as 00 F8.
  std::string masks;
  Put32(masks, 0xF800);
  Put32(masks, 0x07E0);
  Put32(masks, 0x001F);
  // Bottom-up layouts store the blue and white row first. In the 8-bit run-length data each pair
  // is a count and an index: one blue, one white, 0,0 ends the line, one red, one green, 0,1 ends
  // the bitmap. In the 4-bit data 0,3 starts an absolute run of the indices 2, 3 and 0 packed in
  // two bytes, 0,0 ends the line, 2,0x01 draws two pixels alternating indices 0 and 1, and 0,1
  // ends the bitmap.
  return {
      {"24 bit bottom-up", MakeBmp(2, 2, 24, 0, "", bottomRow24 + topRow24)},
      {"24 bit top-down", MakeBmp(2, -2, 24, 0, "", topRow24 + bottomRow24)},
      {"32 bit",
       MakeBmp(2, 2, 32, 0, "", Bytes({255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0}))},
      {"8 bit paletted", MakeBmp(2, 2, 8, 0, pal, Bytes({2, 3, 0, 0, 0, 1, 0, 0}))},
      {"4 bit paletted", MakeBmp(2, 2, 4, 0, pal, Bytes({0x23, 0, 0, 0, 0x01, 0, 0, 0}))},
      {"16 bit 5-6-5 masks",
       MakeBmp(2, 2, 16, 3, "", Bytes({0x1F, 0, 0xFF, 0xFF, 0, 0xF8, 0xE0, 0x07}), masks)},
      {"8 bit run-length", MakeBmp(2, 2, 8, 1, pal, Bytes({1, 2, 1, 3, 0, 0, 1, 0, 1, 1, 0, 1}))},
      {"4 bit run-length", MakeBmp(2, 2, 4, 2, pal, Bytes({0, 3, 0x23, 0x00, 0, 0, 2, 0x01, 0, 1}))},
  };
}

std::string WriteFile(const fs::path& path, const std::string& bytes) {
  // Binary mode writes the bytes unchanged, with no newline translation.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// Encodes with Qt's JPEG writer at quality 95; the flag chooses progressive scans. EXPECT_TRUE
// marks a failed encode without ending the test.
std::string JpegBytes(const QImage& image, bool progressive) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(95);
  writer.setProgressiveScanWrite(progressive);
  EXPECT_TRUE(writer.write(image));
  return buffer.data().toStdString();
}

// A 16 x 8 picture, black in columns 0 to 7 and white in columns 8 to 15, then converted, for
// example to Grayscale8 for a greyscale JPEG.
QImage HalvesImage(QImage::Format format) {
  QImage image(16, 8, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 0));
  for (int y = 0; y < 8; ++y)
    for (int x = 8; x < 16; ++x) image.setPixel(x, y, qRgb(255, 255, 255));
  return image.convertToFormat(format);
}

TEST(BmpReaderTest, DecodesEveryStoredLayoutToTheSamePicture) {
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(vl::DecodeBmp(c.File, "case.bmp"), Expected());
  }
}

// Every prefix at least four bytes short must raise; the 70-byte 24-bit file is tried at sizes 0
// through 66.
TEST(BmpReaderTest, RefusesEveryTruncationWithoutReadingPastTheBytes) {
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.Name);
    // Cutting four bytes or more always loses pixel bytes (the last row's padding may be missing).
    for (std::size_t size = 0; size + 4 <= c.File.size(); ++size)
      EXPECT_THROW(vl::DecodeBmp(c.File.substr(0, size), "cut.bmp"), Exception) << "size " << size;
  }
}

TEST(BmpReaderTest, RefusesDamagedHeaders) {
  // A 70-byte 24-bit 2 x 2 file with 16 zero pixel bytes, the base each damaged header is patched
  // from.
  const std::string good = MakeBmp(2, 2, 24, 0, "", std::string(16, '\0'));
  // Overwrites four bytes with a little-endian value. Offset 10 is the pixel offset, 14 the header
  // size, 18 the width, 22 the height and 30 the compression.
  auto patched = [&](std::size_t at, std::uint32_t value) {
    std::string s = good;
    std::string v;
    Put32(v, value);
    s.replace(at, 4, v);
    return s;
  };
  const struct {
    const char* Name;
    std::string File;
  } cases[] = {
      {"not a bitmap", "GIF89a" + good.substr(6)},
      {"unknown header size", patched(14, 13)},
      {"absurd width", patched(18, 0x7FFFFFFF)},
      {"zero height", patched(22, 0)},
      {"most negative height", patched(22, 0x80000000u)},
      {"pixels past the end", patched(10, 0xFFFFFFF0u)},
      {"embedded jpeg", patched(30, 4)},
      {"top-down run-length", MakeBmp(2, -2, 8, 1, Bgrx({kRed}), Bytes({0, 1}))},
      {"huge claimed size, few bytes", patched(18, 30000)},
  };
  // Each case must raise an Exception whose text contains the name passed in, "bad.bmp".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    try {
      vl::DecodeBmp(c.File, "bad.bmp");
      ADD_FAILURE() << "decoded";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find("bad.bmp"), std::string::npos) << e.what();
    }
  }
}

TEST(BmpReaderTest, AnySingleDamagedByteDecodesOrRaises) {
  // A small cap keeps absurd claimed sizes cheap; what matters is that nothing reads out of bounds.
  const std::int64_t cap = vl::picture::MaxPicturePixels();
  // A cap of 65536 pixels keeps each damaged size cheap to try; the saved cap is put back after
  // the loop.
  vl::picture::SetMaxPicturePixels(1 << 16);
  for (const BmpCase& c : BmpCases()) {
    SCOPED_TRACE(c.Name);
    for (std::size_t at = 0; at < c.File.size(); ++at)
      for (int value : {0x00, 0x01, 0x7F, 0x80, 0xFF}) {
        std::string damaged = c.File;
        damaged[at] = static_cast<char>(value);
        try {
          const vl::Bitmap32 b = vl::DecodeBmp(damaged, "d.bmp");
          EXPECT_FALSE(b.Empty());
        } catch (const Exception&) {
        }
      }
  }
  vl::picture::SetMaxPicturePixels(cap);
}

// Bottom-up storage puts the run of 200 on row 1, cut to its two pixels; the move then lands
// outside the picture, so row 0 is never drawn and keeps index 0, red.
TEST(BmpReaderTest, RunLengthClipsRunsOutsideThePictureAndKeepsIndexZeroWhereNoRunReaches) {
  const std::string pal = Bgrx({kRed, kGreen});
  // A run of 200 greens on the bottom row, a move far up and right, then the end of the bitmap.
  const vl::Bitmap32 b =
      vl::DecodeBmp(MakeBmp(2, 2, 8, 1, pal, Bytes({200, 1, 0, 2, 250, 250, 0, 1})), "r.bmp");
  EXPECT_EQ(b.Pixel(0, 1), kGreen);
  EXPECT_EQ(b.Pixel(1, 1), kGreen);
  EXPECT_EQ(b.Pixel(0, 0), kRed);
  EXPECT_EQ(b.Pixel(1, 0), kRed);
}

class LoadGfxTest : public ::testing::Test {
 protected:
  // Google Test builds a new fixture for each test, so each test has its own folder.
  fs::path dir = vl::test::MakeTempDir("loadgfx");
};

// The first case's bytes, 24-bit bottom-up, under three spellings of the extension; then one JPEG
// under four.
TEST_F(LoadGfxTest, LoadsBmpAndJpegWhateverTheCaseOfTheExtension) {
  const std::string bmp = BmpCases()[0].File;
  for (const char* name : {"a.bmp", "b.BMP", "c.Bmp"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(*LoadGfx(WriteFile(dir / name, bmp)), Expected());
  }
  const std::string jpeg = JpegBytes(HalvesImage(QImage::Format_RGB32), false);
  for (const char* name : {"d.jpg", "e.JPG", "f.Jpeg", "g.jPEG"}) {
    SCOPED_TRACE(name);
    const auto picture = LoadGfx(WriteFile(dir / name, jpeg));
    ASSERT_EQ(picture->Width(), 16);
    ASSERT_EQ(picture->Height(), 8);
    // JPEG pixels come out opaque.
    EXPECT_EQ(vl::AlphaOf(picture->Pixel(0, 0)), 255);
  }
}

TEST_F(LoadGfxTest, DecodesBaselineProgressiveAndGreyscaleJpeg) {
  const struct {
    const char* Name;
    QImage::Format Format;
    bool Progressive;
  } cases[] = {
      {"baseline", QImage::Format_RGB32, false},
      {"progressive", QImage::Format_RGB32, true},
      {"greyscale", QImage::Format_Grayscale8, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto picture = LoadGfx(
        WriteFile(dir / (std::string(c.Name) + ".jpg"), JpegBytes(HalvesImage(c.Format), c.Progressive)));
    ASSERT_EQ(picture->Width(), 16);
    ASSERT_EQ(picture->Height(), 8);
    // Column 2 lies in the black half and column 13 in the white half; the bounds of 30 and 3 *
    // 240 leave room for JPEG error.
    const vl::Color32 dark = picture->Pixel(2, 4);
    const vl::Color32 light = picture->Pixel(13, 4);
    EXPECT_LT(vl::RedOf(dark) + vl::GreenOf(dark) + vl::BlueOf(dark), 30);
    EXPECT_GT(vl::RedOf(light) + vl::GreenOf(light) + vl::BlueOf(light), 3 * 240);
    EXPECT_EQ(vl::AlphaOf(light), 255);
  }
}

TEST_F(LoadGfxTest, PhotosAreLoadedUprightByTheirOrientation) {
  const std::string plain = vl::test::RgbJpeg(vl::test::CornerMarkedPicture());
  for (const vl::test::OrientationCase& c : vl::test::OrientationCases())
    vl::test::ExpectSeenUpright(
        *LoadGfx(WriteFile(dir / "turned.jpg", vl::test::WithExifOrientation(plain, c.Orientation))), c, 48,
        32, "LoadGfx");
}

TEST_F(LoadGfxTest, CmykAndYcckPhotosLoadInTheirColours) {
  // Cyan ink is seen as (0, 255, 255); magenta and yellow with a quarter of black as dark red.
  const vl::test::Inks cyan{255, 0, 0, 0}, darkRed{0, 255, 255, 64};
  for (vl::test::InkForm form :
       {vl::test::InkForm::Plain, vl::test::InkForm::AdobeInverted, vl::test::InkForm::AdobeYcck}) {
    SCOPED_TRACE(static_cast<int>(form));
    const auto picture = LoadGfx(WriteFile(dir / "ink.jpg", vl::test::InkJpeg(cyan, darkRed, form)));
    ASSERT_EQ(picture->Width(), 32);
    // Column 2 should show the cyan ink and column 29 the dark red, at row 8.
    EXPECT_TRUE(vl::test::NearColour(picture->Pixel(2, 8), Color32FromARGB(255, 0, 255, 255), 12));
    EXPECT_TRUE(vl::test::NearColour(picture->Pixel(29, 8), Color32FromARGB(255, 191, 0, 0), 12));
  }
}

TEST_F(LoadGfxTest, OtherPictureExtensionsAreARuntimeErrorNamingTheExtension) {
  for (const char* name : {"pic.png", "pic.GIF", "pic.Tiff"}) {
    SCOPED_TRACE(name);
    // The file holds valid BMP bytes, so only the extension can cause the refusal.
    const std::string path = WriteFile(dir / name, BmpCases()[0].File);
    const std::string name_s(name);
    const std::size_t dot = name_s.rfind('.');
    // The extension keeps its dot and its case, so "pic.Tiff" must be reported as ".Tiff".
    const std::string extension = dot == std::string::npos ? "" : name_s.substr(dot);
    try {
      LoadGfx(path);
      ADD_FAILURE() << "loaded";
    } catch (const ERuntimeError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find("Message: Unknown file extension: " + extension + "\r\n"), std::string::npos)
          << text;
      EXPECT_NE(text.find("(It happened at LoadGfx)"), std::string::npos) << text;
    }
  }
}

TEST_F(LoadGfxTest, MissingFileGivesAPictureOfTheNotFoundText) {
  const std::string path = (dir / "gone.png").string();
  const auto picture = LoadGfx(path);
  const std::string text = "File not found. (" + path + ")";
  const vl::TextFont font{"Arial", 8};
  // The picture is the text's size plus 2 each way; the corner stays white and some pixel must
  // differ from white.
  EXPECT_EQ(picture->Width(), vl::TextWidthOf(font, text) + 2);
  EXPECT_EQ(picture->Height(), vl::TextHeightOf(font, text) + 2);
  bool hasInk = false;
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) hasInk = hasInk || picture->Pixel(x, y) != kWhite;
  EXPECT_TRUE(hasInk);
  EXPECT_EQ(picture->Pixel(0, 0), kWhite);
}

// The picture LoadGfx shows in place of a file: the text in black on white at (1, 1), at its size.
vl::Bitmap32 TextPictureOf(const std::string& text) {
  const vl::TextFont font{"Arial", 8};
  vl::Bitmap32 picture(vl::TextWidthOf(font, text) + 2, vl::TextHeightOf(font, text) + 2, kWhite);
  vl::Rect r{1, 1, picture.Width(), picture.Height()};
  vl::DrawTextRect(&picture, font, text, r, vl::TextNoPrefix, Color32FromARGB(255, 0, 0, 0));
  return picture;
}

TEST_F(LoadGfxTest, WhatHoldsNoPictureGivesAPictureThatSaysWhy) {
  WriteFile(dir / "notes", "some text\n");
  WriteFile(dir / "notes.txt", "some text\n");
  WriteFile(dir / "noextension", BmpCases()[0].File);  // a picture's bytes, but no picture's name
  // A named pipe under a JPEG name; the ASSERT stops the test if it cannot be made.
  ASSERT_EQ(::mkfifo((dir / "pipe.jpg").c_str(), 0600), 0);
  // A folder with a picture's name must be refused like the pipe.
  fs::create_directory(dir / "folder.bmp");
  const std::string notPicture = "\" is not a picture file.";
  const std::string notRegular = "\" is not a regular file.";
  const std::string cases[][2] = {
      {"/etc/passwd", notPicture},
      {(dir / "notes").string(), notPicture},
      {(dir / "notes.txt").string(), notPicture},
      {(dir / "noextension").string(), notPicture},
      // Never opened: reading a FIFO would wait for a writer for good.
      {(dir / "pipe.jpg").string(), notRegular},
      {(dir / "PIPE.JPG").string(), notRegular},
      {(dir / "folder.bmp").string(), notRegular},
      {"/dev/null", notRegular},
  };
  for (const auto& [path, problem] : cases) {
    SCOPED_TRACE(path);
    // The expected text is built from the path exactly as passed, so "PIPE.JPG" must appear in
    // capitals.
    EXPECT_EQ(*LoadGfx(path), TextPictureOf("The file \"" + path + problem));
  }
  // A missing name with no extension gives the not-found text, not the not-a-picture text.
  EXPECT_EQ(*LoadGfx((dir / "gone").string()),
            TextPictureOf("File not found. (" + (dir / "gone").string() + ")"));
}

// The show's preparation reads a picture's bytes before it decodes them: a FIFO, or a link to one,
// under a picture's name is refused at once (as no file), never waited on.
TEST_F(LoadGfxTest, PictureBytesOfAFifoOrALinkToOneAreRefusedAtOnce) {
  vl::test::MakeFifo(dir / "pipe.jpg");
  fs::create_symlink(dir / "pipe.jpg", dir / "link.jpg");
  for (const char* name : {"pipe.jpg", "link.jpg"}) {
    SCOPED_TRACE(name);
    // Starting from a value makes the check below show that ReadPictureBytes returned no value,
    // not that it was never called.
    std::optional<std::string> bytes = std::string("not read");
    EXPECT_TRUE(vl::test::ReturnsPromptly([&] { bytes = vl::ReadPictureBytes((dir / name).string(), name); },
                                          {dir / "pipe.jpg"}));
    EXPECT_FALSE(bytes.has_value());
  }
}

TEST_F(LoadGfxTest, DamagedFilesRaiseNamingTheFile) {
  const std::string bmp = BmpCases()[0].File;
  const std::string jpeg = JpegBytes(HalvesImage(QImage::Format_RGB32), false);
  const struct {
    const char* Name;
    std::string Bytes;
  } cases[] = {
      {"cut.bmp", bmp.substr(0, 40)},
      {"empty.bmp", ""},
      {"empty.jpg", ""},
      {"garbage.jpg", std::string(64, 'x')},
      {"cut.jpg", jpeg.substr(0, 20)},
      {"jpeg-named.bmp", jpeg},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string path = WriteFile(dir / c.Name, c.Bytes);
    try {
      LoadGfx(path);
      ADD_FAILURE() << "loaded";
    } catch (const Exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.Name), std::string::npos) << e.what();
    }
  }
}

TEST_F(LoadGfxTest, FindsFilesWhoseNamesWereLowerCased) {
  fs::create_directories(dir / "pics");
  WriteFile(dir / "pics" / "photo.bmp", BmpCases()[0].File);
  const std::string asStored = (dir / "Pics" / "Photo.BMP").string();
  // The stored lower-case path is returned for a mixed-case request; a missing file or a folder
  // gives nullopt.
  EXPECT_EQ(vl::FindFileIgnoringCase(asStored), (dir / "pics" / "photo.bmp").string());
  EXPECT_EQ(*LoadGfx(asStored), Expected());
  EXPECT_EQ(vl::FindFileIgnoringCase((dir / "Pics" / "Other.bmp").string()), std::nullopt);
  // A folder never stands in for a file.
  EXPECT_EQ(vl::FindFileIgnoringCase((dir / "PICS").string()), std::nullopt);
}

TEST_F(LoadGfxTest, ExactNamePreferredOverOtherCases) {
  // Two names of each pair that differ only in case; the B pair is written in the other order.
  WriteFile(dir / "a.bmp", BmpCases()[0].File);
  WriteFile(dir / "A.bmp", BmpCases()[0].File);
  WriteFile(dir / "B.bmp", BmpCases()[0].File);
  WriteFile(dir / "b.bmp", BmpCases()[0].File);
  EXPECT_EQ(vl::FindFileIgnoringCase((dir / "A.bmp").string()), (dir / "A.bmp").string());
  // With no exact match, "a.BMP" resolves to "A.bmp", not "a.bmp".
  EXPECT_EQ(vl::FindFileIgnoringCase((dir / "a.BMP").string()), (dir / "A.bmp").string());
}

TEST_F(LoadGfxTest, LoadsOnSeveralThreadsAtOnce) {
  const std::string bmp = WriteFile(dir / "t.bmp", BmpCases()[3].File);
  const std::string jpg = WriteFile(dir / "t.jpg", JpegBytes(HalvesImage(QImage::Format_RGB32), true));
  const std::string missing = (dir / "none.jpg").string();
  const std::string files[] = {bmp, jpg, missing};
  std::vector<std::thread> workers;
  // Each worker writes only its own slot, so the counts need no lock.
  std::vector<int> ok(9, 0);
  // Nine workers, three per file by i % 3, each loading its file twice per round for 20 rounds;
  // the missing file's text pictures must compare equal too.
  for (int i = 0; i < 9; ++i)
    workers.emplace_back([&, i] {
      const std::string& file = files[i % 3];
      for (int round = 0; round < 20; ++round) ok[i] += *LoadGfx(file) == *LoadGfx(file) ? 1 : 0;
    });
  for (auto& w : workers) w.join();
  for (int n : ok) EXPECT_EQ(n, 20);
}

TEST_F(LoadGfxTest, ReplayerSourceRaisesWhereTheBuiltInOneDrawsAnErrorPicture) {
  vl::ReplayerPictureSource source;
  EXPECT_TRUE(source.PlainTextOnly());
  // Unlike LoadGfx, this source raises ERuntimeError for an unknown extension instead of returning
  // a picture.
  EXPECT_EQ(source.LoadPicture(WriteFile(dir / "s.bmp", BmpCases()[0].File)), Expected());
  EXPECT_THROW(source.LoadPicture(WriteFile(dir / "s.tif", "II*")), ERuntimeError);
}

// The show's loader gives a hostile JPEG the verdict of every other decode: a file with stray bytes
// between its segments is shown (the show goes on), a damaged one is refused naming the file.
TEST_F(LoadGfxTest, HostileJpegsGetTheVerdictOfEveryDecode) {
  // The reference picture: a hostile file that loads must give exactly this picture.
  const std::unique_ptr<TInBitmap> sound = LoadGfx(WriteFile(dir / "sound.jpg", vl::test::SoundJpeg()));
  for (const vl::test::HostileJpeg& c : vl::test::HostileJpegs()) {
    SCOPED_TRACE(c.Name);
    const std::string path = WriteFile(dir / c.Name, c.Bytes);
    try {
      const std::unique_ptr<TInBitmap> picture = LoadGfx(path);
      EXPECT_EQ(c.Verdict, vl::test::JpegVerdict::SamePicture);
      EXPECT_TRUE(*picture == *sound);
    } catch (const Exception& e) {
      const std::string text = e.what();
      EXPECT_NE(c.Verdict, vl::test::JpegVerdict::SamePicture) << text;
      EXPECT_NE(text.find(path), std::string::npos) << text;
      EXPECT_EQ(text.find("\" is damaged") != std::string::npos, c.Verdict == vl::test::JpegVerdict::Damaged)
          << text;
    }
  }
}

}  // namespace
