/*
 * These tests drive `TGfxMachine` through its file and picture operations. They save every
 * writable format and read it back, and check streamed BMP and JPEG saves and the row-by-row
 * PNG-to-JPEG conversion byte for byte against whole-file encoders. Other tests cover failed
 * loads, which must set the error text, the error picture and the cleared source name together,
 * and reads of FIFOs and folders, which must be refused at once. Thumbnail-mode JPEG decoding, the
 * quality thresholds, refused saves, the logo stamp and the resize, extend, crop, tile and outline
 * steps are checked with hand-worked sizes and pixels. Each fixture test gets its own temporary
 * folder and a fresh machine.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <vector>

#include "FifoTraps.h"
#include "PictureFixtures.h"
#include "PngFixtures.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ModelHost.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "model/gfx/MachinePictures.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/BmpWriter.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/PcxCodec.h"
#include "platform/picture/PngReader.h"
#include "pool/Exceptions.h"

namespace {

using vl::test::Checker;

class GraphicMachineTest : public ::testing::Test {
 protected:
  std::string Dir() const { return dir_.string(); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void Write(const std::string& name, const std::string& bytes) const {
    vl::test::WriteFileBytes(dir_ / name, bytes);
  }
  // `Read` returns the raw bytes, so files written by the machine can be compared byte for byte
  // with reference encodings.
  std::string Read(const std::string& name) const { return vl::test::ReadFileBytes(dir_ / name); }

  // The picture the machine shows for a load that failed with the reason.
  static TInBitmap ErrorPicture(const std::string& reason) { return *TGfxMachine::LoadErrorPicture(reason); }

  std::filesystem::path dir_ = vl::test::MakeTempDir("gfx");
  TGfxMachine machine_;
};

// A picture stays opaque black and white in every format; lossy ones are compared loosely.
void ExpectCheckerLike(const vl::Bitmap32& picture, int tolerance, const std::string& what) {
  // An `ASSERT` inside this helper returns only from the helper. The calling loop still goes on to
  // the next format after one fails.
  ASSERT_EQ(picture.Width(), 16) << what;
  ASSERT_EQ(picture.Height(), 16) << what;
  const vl::Bitmap32 expected = Checker();
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const vl::Color32 got = picture.Pixel(x, y), want = expected.Pixel(x, y);
      // Only red and blue are compared within the tolerance, and green is not checked. Alpha must
      // be exactly 255 whatever the tolerance, so a lossy format may blur colours but must never
      // bring in transparency.
      ASSERT_LE(std::abs(vl::RedOf(got) - vl::RedOf(want)), tolerance) << what << " at " << x << "," << y;
      ASSERT_LE(std::abs(vl::BlueOf(got) - vl::BlueOf(want)), tolerance) << what << " at " << x << "," << y;
      ASSERT_EQ(vl::AlphaOf(got), 255) << what;
    }
}

TEST_F(GraphicMachineTest, SavesEveryWritableFormatAndReadsItBack) {
  struct Case {
    const char* ext;
    int tolerance;
  } cases[] = {{"bmp", 0}, {"jpeg", 40}, {"jpg", 40}, {"png", 0}, {"psd", 0}, {"ico", 0}, {"tiff", 0},
               {"tif", 0}, {"tga", 0},   {"jng", 40}, {"pbm", 0}, {"pgm", 0}, {"ppm", 0}, {"wbmp", 0},
               {"xpm", 0}, {"afi", 0},   {"vst", 0},  {"dcx", 0}, {"pcc", 0}};
  for (const Case& c : cases) {
    const std::string name = Path(std::string("out.") + c.ext);
    // `Current` is set again each round because the load below replaces it with what was read from
    // the previous file.
    machine_.SetCurrentCopy(Checker());
    machine_.SaveToFile(name, true, 90);
    machine_.LoadFromFile(name);
    ASSERT_NE(machine_.Current, nullptr);
    ExpectCheckerLike(*machine_.Current, c.tolerance, c.ext);
    EXPECT_EQ(machine_.SourceFileName, name) << c.ext;
  }
}

// BMP and JPEG are written to the file a row at a time; the files must hold the bytes the whole-file
// encoders make (FreeImage's for JPEG, with the quality level of the save), alpha and odd widths included.
TEST_F(GraphicMachineTest, StreamedBmpAndJpegSavesWriteTheBytesOfTheWholeFileEncoders) {
  // The sizes run from a single pixel to widths such as 7, 33 and 301, whose rows need padding.
  // Alpha changes from pixel to pixel, so a saver that drops or mishandles alpha produces
  // different bytes.
  const struct { int w, h; } sizes[] = {{1, 1}, {7, 5}, {33, 17}, {301, 203}};
  for (const auto& size : sizes) {
    vl::Bitmap32 picture(size.w, size.h);
    for (int y = 0; y < size.h; ++y)
      for (int x = 0; x < size.w; ++x)
        picture.SetPixel(x, y, vl::Color32FromARGB((x * 37 + y) & 0xFF, x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
    const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h);
    machine_.SetCurrentCopy(picture);
    // An existing file named `old` is written first, so the save must replace its whole content
    // rather than leave trailing bytes behind.
    Write("out.bmp", "old");
    machine_.SaveToFile(Path("out.bmp"), true, -1);
    EXPECT_EQ(Read("out.bmp"), vl::picture::EncodeBmp32(picture)) << what;
    for (int quality : {95, 80, 60, 40, 20}) {
      machine_.SaveToFile(Path("out.jpg"), true, quality);
      // The reference is FreeImage's encoding with the flag `JpegQualityFlag` gives for the same
      // quality, plus 2. The streamed JPEG must match it for every level from 95 down to 20.
      EXPECT_EQ(Read("out.jpg"), vl::picture::EncodeWithFreeImage(
                                     picture, "jpg", TGfxMachine::JpegQualityFlag(quality) + 2, "out.jpg"))
          << what << " at " << quality;
    }
    std::string written;
    // Kind 2 writes the name with `.JPG` added and kind 0 writes it with `.BMP`. Quality 80 falls
    // in the 71 to 90 band, so the JPEG reference uses flag 256.
    machine_.SaveCurrentAs(2, 24, written, 80, true, Path("as"));
    EXPECT_EQ(Read("as.JPG"), vl::picture::EncodeWithFreeImage(picture, "jpg", 256 + 2, "as.JPG")) << what;
    machine_.SaveCurrentAs(0, 24, written, 80, true, Path("as"));
    EXPECT_EQ(Read("as.BMP"), vl::picture::EncodeBmp32(picture)) << what;
  }
  // Exactly four files may remain: `out.bmp`, `out.jpg`, `as.JPG` and `as.BMP`. Any temporary file
  // left by a streamed save would raise the count.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 4) << "no temporary is left";
}

// A PNG converted to JPEG a row at a time gives the bytes of loading it whole and saving it, for every
// layout read in row order; an interlaced one is left to the whole load, and one damaged within its
// rows is named and leaves the old output as it was.
TEST_F(GraphicMachineTest, APngConvertedRowByRowToJpegIsTheWholeLoadSaved) {
  using vl::test::PngColour;
  const vl::test::PngLayout layouts[] = {{PngColour::Rgb, 8},       {PngColour::Rgba, 16},
                                         {PngColour::Grey, 1},      {PngColour::Grey, 8, false, true},
                                         {PngColour::GreyAlpha, 8}, {PngColour::Palette, 4, false, true}};
  // All four channels, alpha included, change with position, so each PNG layout has real content
  // for its colour type to reduce.
  const auto pixel = [](int x, int y) {
    return vl::Color32FromARGB((x * 5 + y) & 0xFF, (x * 7 + y) & 0xFF, (x ^ y) & 0xFF, (x * y) >> 3 & 0xFF);
  };
  for (const vl::test::PngLayout& layout : layouts) {
    SCOPED_TRACE(vl::test::PngLayoutName(layout));
    Write("in.png", vl::test::MakePng(67, 45, layout, pixel));
    // A fresh machine for each layout makes its whole load and save the reference for that layout
    // alone.
    TGfxMachine machine;
    machine.LoadFromFile(Path("in.png"));
    ASSERT_FALSE(machine.LoadFailed) << machine.LoadError;
    machine.SaveToFile(Path("whole.jpg"), true, 80);
    std::string error;
    // On success the conversion returns true and leaves the error text empty, and its file must
    // equal the whole load saved at the same quality.
    ASSERT_TRUE(TGfxMachine::ConvertPngToJpeg(Path("in.png"), Path("rows.jpg"), 80, error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(Read("rows.jpg"), Read("whole.jpg"));
  }

  vl::test::PngLayout interlaced{PngColour::Rgb, 8, true};
  Write("interlaced.png", vl::test::MakePng(67, 45, interlaced, pixel));
  std::string error;
  // An interlaced PNG is refused by the row-by-row conversion, and no output file may be created
  // for it.
  EXPECT_FALSE(TGfxMachine::ConvertPngToJpeg(Path("interlaced.png"), Path("none.jpg"), 80, error));
  EXPECT_FALSE(std::filesystem::exists(Path("none.jpg")));

  const std::string whole = vl::test::MakePng(67, 45, {PngColour::Rgb, 8}, pixel, 0);
  Write("cut.png", whole.substr(0, whole.size() / 2));
  Write("kept.jpg", "the old output");
  // A PNG cut within its rows still returns true. The error text names the file and says it is cut
  // short, and the old output file is left with its old content.
  ASSERT_TRUE(TGfxMachine::ConvertPngToJpeg(Path("cut.png"), Path("kept.jpg"), 80, error));
  EXPECT_EQ(error, "Could not load image \"" + Path("cut.png") +
                       "\". The file is cut short: it ends before the picture does.");
  EXPECT_EQ(Read("kept.jpg"), "the old output");
}

TEST_F(GraphicMachineTest, LoadsTheReadOnlyFormatsFromBuiltFiles) {
  // Each read-only file is built from the checker, by FreeImage or the PCX encoder or by a
  // fixture. The MNG wraps a PNG of the checker, and each one must load back exactly with
  // tolerance 0.
  Write("a.gif", vl::picture::EncodeWithFreeImage(Checker(), "gif", 0, "a.gif"));
  Write("a.pcx", vl::picture::EncodePcx(Checker()));
  Write("a.xbm", vl::test::XbmFile());
  Write("a.ras", vl::test::RasFile());
  Write("a.iff", vl::test::IlbmFile());
  Write("a.lbm", vl::test::IlbmFile());
  Write("a.mng", vl::test::MngFile(vl::picture::EncodeWithFreeImage(Checker(), "png", 0, "a.png")));
  for (const char* name : {"a.gif", "a.pcx", "a.xbm", "a.ras", "a.iff", "a.lbm", "a.mng"}) {
    machine_.LoadFromFile(Path(name));
    ExpectCheckerLike(*machine_.Current, 0, name);
  }
  struct Sized {
    const char* name;
    std::string bytes;
    int width, height;
  } sized[] = {{"a.koa", vl::test::KoalaFile(), 320, 200},
               {"a.cut", vl::test::CutFile(), 4, 2},
               {"a.pcd", vl::test::PcdFile(), 768, 512}};
  // For these kinds only the decoded size is checked against the size the fixture file declares.
  for (const Sized& s : sized) {
    Write(s.name, s.bytes);
    machine_.LoadFromFile(Path(s.name));
    EXPECT_EQ(machine_.Current->Width(), s.width) << s.name;
    EXPECT_EQ(machine_.Current->Height(), s.height) << s.name;
  }
}

// The error picture says what is wrong with the file: cut short, damaged, empty, no picture at all or a
// kind of picture that is not read.
TEST_F(GraphicMachineTest, UnreadableFilesGiveTheErrorPictureWithTheReason) {
  Write("bad.png", "not a picture");
  Write("bad.jpg", "\xFF\xD8\xFF\xE0 truncated");
  Write("bad.dcx", "no container");
  Write("bad.gif", "GIF89a");
  Write("empty.png", "");
  Write("empty.jpg", "");
  Write("text.jpg", "hello, these are only words");
  // A PNG whose picture data no longer matches its checksum.
  std::string crc = vl::picture::EncodeWithFreeImage(Checker(), "png", 0, "crc.png");
  // The 4 bytes before `IDAT` hold the chunk length, big-endian, and the checksum follows the 4
  // type bytes and that many data bytes. For a length of 300 the first checksum byte is at `idat +
  // 4 + 300`. XOR with `0x55` always changes that byte.
  const std::size_t idat = crc.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  std::size_t idatSize = 0;
  for (std::size_t i = idat - 4; i < idat; ++i) idatSize = idatSize << 8 | static_cast<unsigned char>(crc[i]);
  crc[idat + 4 + idatSize] ^= 0x55;  // the first byte of the chunk's checksum
  Write("crc.png", crc);
  // A telephone's photo (HEIF) under a JPEG name, a drawing (SVG) under a PNG name.
  const std::string heifHead = std::string("\0\0\0\x18", 4) + "ftypheic" + std::string(4, '\0') + "mif1heic";
  Write("phone.jpg", heifHead + std::string(64, '\0'));
  Write("drawing.png",
        "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>\n");
  // A TIFF whose header leads to no picture.
  Write("cut.tif", std::string("II*\0\x08\0\0\0\x0A\0", 10) + std::string(20, '\0'));
  // `failed` builds the full text a whole load gives: the failure prefix, the quoted full path and
  // then the reason.
  const auto failed = [this](const std::string& name, const std::string& reason) {
    return "Reader failure (3). Could not load image \"" + Path(name) + "\". " + reason;
  };
  struct Case {
    std::string file;
    bool thumbnail;
    std::string reason;
  } cases[] = {
      {Path("missing.bmp"), false, "File \"missing.bmp\" does not exist"},
      {Path("bad.png"), false,
       failed("bad.png", "The file is not a picture: its content is of no kind Vellumark reads.")},
      {Path("empty.png"), false, failed("empty.png", "The file is empty.")},
      {Path("crc.png"), false, failed("crc.png", "The file is damaged (IDAT: CRC error).")},
      {Path("phone.jpg"), false,
       failed("phone.jpg", "It is a picture of the kind HEIF, which Vellumark cannot read.")},
      // A thumbnail gives the same reason, after the step of its own reader.
      {Path("phone.jpg"), true,
       "Reader failure (1). Could not load image \"" + Path("phone.jpg") +
           "\". It is a picture of the kind HEIF, which Vellumark cannot read."},
      {Path("text.jpg"), true,
       "Reader failure (1). Could not load image \"" + Path("text.jpg") +
           "\". The file is not a picture: its content is of no kind Vellumark reads."},
      {Path("empty.jpg"), true,
       "Reader failure (1). Could not load image \"" + Path("empty.jpg") + "\". The file is empty."},
      {Path("drawing.png"), false,
       failed("drawing.png", "It is a picture of the kind SVG, which Vellumark cannot read.")},
      {Path("cut.tif"), false, failed("cut.tif", "The file is damaged: its TIFF data cannot be read.")},
      // A JPEG whose first segment runs past the end of the file is one cut short, which no other
      // decoder is asked to read.
      {Path("bad.jpg"), false,
       "Reader failure (3). The picture \"" + Path("bad.jpg") +
           "\" is damaged: the file ends before the picture does."},
      {Path("bad.dcx"), false, "Reader failure. This is no DCX file."},
      {Path("bad.gif"), false,
       "Could not load image \"" + Path("bad.gif") + "\". The file is damaged: its GIF data cannot be read."},
  };
  for (const Case& c : cases) {
    // Thumbnail mode is set per case. For the same HEIF file, only the number in the prefix
    // differs between the two modes.
    machine_.ThumbnailMode = c.thumbnail;
    machine_.LoadFromFile(c.file);
    EXPECT_EQ(machine_.LoadError, c.reason);
    ASSERT_NE(machine_.Current, nullptr);
    EXPECT_EQ(*machine_.Current, ErrorPicture(c.reason)) << c.reason;
    // Every failed load must leave no source name behind and no known JPEG quality, whatever the
    // reason.
    EXPECT_EQ(machine_.SourceFileName, "") << c.file;
    EXPECT_FALSE(machine_.JpegQualityKnown);
  }
}

// A FIFO would hold the reader until someone writes to it (the editor's window would hang on a
// thumbnail), and a folder holds no picture: neither is opened, by a whole or a fitted load.
TEST_F(GraphicMachineTest, WhatIsNoRegularFileIsNeverOpened) {
  // The `.jpg` and `.png` names, and a folder named `.jpg`, make sure a picture extension alone
  // never leads to opening a file.
  ASSERT_EQ(::mkfifo(Path("pipe.jpg").c_str(), 0600), 0);
  ASSERT_EQ(::mkfifo(Path("pipe.png").c_str(), 0600), 0);
  std::filesystem::create_directories(Path("folder.jpg"));
  for (const std::string name : {"pipe.jpg", "pipe.png", "folder.jpg"}) {
    for (const bool fitted : {false, true}) {
      SCOPED_TRACE(name + (fitted ? " fitted" : " whole"));
      if (fitted)
        machine_.LoadFromFileFitted(Path(name), 160, 120);
      else
        machine_.LoadFromFile(Path(name));
      EXPECT_TRUE(machine_.LoadFailed);
      // The message quotes only the file name, not the full path, and the machine still shows the
      // error picture drawn from it.
      EXPECT_EQ(machine_.LoadError, "The file \"" + name + "\" is not a regular file");
      ASSERT_NE(machine_.Current, nullptr);
      EXPECT_EQ(*machine_.Current, ErrorPicture(machine_.LoadError));
    }
  }
}

// Every read of a picture or its header, whatever asks for it (an object's picture fitted into its box,
// a header read for the scale, a PNG read as it decodes), refuses a FIFO at once and names it; none
// waits for a writer.
TEST_F(GraphicMachineTest, EveryPictureReadRefusesAFifoAtOnceNamingIt) {
  const std::vector<std::filesystem::path> fifos = {dir_ / "pipe.jpg", dir_ / "pipe.png"};
  for (const std::filesystem::path& fifo : fifos) vl::test::MakeFifo(fifo);
  const std::string jpg = Path("pipe.jpg"), png = Path("pipe.png");
  const std::string notRegular = "is not a regular file";
  // A read counts as refused only when it throws and the text holds both the quoted name and the
  // words about a regular file. Returning normally counts as not refused.
  const auto refusedNaming = [&](const std::string& name, const std::function<void()>& read) {
    try {
      read();
    } catch (const std::exception& e) {
      return std::string(e.what()).find("\"" + name + "\"") != std::string::npos &&
             std::string(e.what()).find(notRegular) != std::string::npos;
    }
    return false;
  };
  const struct {
    const char* what;
    std::function<bool()> refused;
  } cases[] = {
      {"object picture fitted",
       [&] {
         const vl::Bitmap32 picture = vl::LoadPictureWithMachine(jpg, 160, 120);
         return GfxMachine().LoadFailed && GfxMachine().LoadError.find(notRegular) != std::string::npos &&
                picture == *TGfxMachine::LoadErrorPicture(GfxMachine().LoadError);
       }},
      {"decode fitted",
       [&] {
         std::string error;
         return vl::DecodePictureFitted(jpg, 160, 120, error).Empty() &&
                error == "The file \"pipe.jpg\" is not a regular file";
       }},
      {"JPEG size",
       [&] {
         return refusedNaming(jpg, [&] {
           int w = 0, h = 0;
           GetJpegSize(jpg, w, h);
         });
       }},
      {"JPEG scaled",
       [&] { return refusedNaming("pipe.jpg", [&] { TGfxMachine::DecodeJpegFileScaled(jpg, 2); }); }},
      {"PNG read as decoded",
       [&] { return refusedNaming(png, [&] { vl::picture::DecodePngFile(png, png); }); }},
      {"PNG resized as decoded", [&] { return !vl::picture::DecodePngFileResized(png, 4, 4).has_value(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    bool refused = false;
    // Each read runs inside `vl::test::ReturnsPromptly`, which is also given the FIFOs. `refused`
    // is only set when the read came back, so a read that blocks fails both checks.
    EXPECT_TRUE(vl::test::ReturnsPromptly([&] { refused = c.refused(); }, fifos));
    EXPECT_TRUE(refused);
  }
}

TEST_F(GraphicMachineTest, ErrorPictureHasTheThumbnailTextSizeAndShowsText) {
  const auto picture = TGfxMachine::LoadErrorPicture("x");
  EXPECT_EQ(picture->Width(), 156);
  EXPECT_EQ(picture->Height(), 66);
  // A picture that is all white, at the same size, stands for one showing no text; the error
  // picture must differ from it. Two different texts must also give different pictures.
  EXPECT_NE(*picture, TInBitmap(156, 66, 0xFFFFFFFFu));
  EXPECT_NE(*picture, *TGfxMachine::LoadErrorPicture("y"));
}

// The rows of the picture that hold something else than the white ground.
std::vector<int> InkedRows(const TInBitmap& picture) {
  std::vector<int> rows;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x)
      if ((picture.Pixel(x, y) & 0x00FFFFFFu) != 0x00FFFFFFu) {
        rows.push_back(y);
        break;
      }
  return rows;
}

TEST_F(GraphicMachineTest, ALongReasonIsWrappedWithinTheErrorPictureToItsLastWord) {
  // A path of one long word, as wide as many lines, in a reason of many words.
  const std::string path =
      "/home/someone/Pictures/Holidays_by_the_sea_in_the_summer_of_2024/IMG_20240612.jpg";
  const std::string text = "Reader failure (3). Could not load image \"" + path +
                           "\". The file is damaged: its JPEG data cannot be read.";
  const auto picture = TGfxMachine::LoadErrorPicture(text);
  EXPECT_EQ(picture->Width(), 156);
  EXPECT_EQ(picture->Height(), 66);
  // Its last word shows, and so does the end of the path, which is wider than the picture.
  EXPECT_NE(*picture, *TGfxMachine::LoadErrorPicture(text.substr(0, text.rfind(' '))));
  std::string otherPath = text;
  // Only the dot of `.jpg"` becomes a comma, so the change lies at the very end of the path,
  // beyond the picture's width. A different picture shows that the path's tail is drawn.
  otherPath[otherPath.find(".jpg\"")] = ',';
  EXPECT_NE(*picture, *TGfxMachine::LoadErrorPicture(otherPath));
  // The text stands in lines, a gap of white between them, from the top down.
  const std::vector<int> rows = InkedRows(*picture);
  ASSERT_FALSE(rows.empty());
  // Each break between consecutive inked rows starts a new line. For example, rows 2, 3, 4, 9 and
  // 10 count as 2 lines.
  int lines = 1;
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (rows[i] != rows[i - 1] + 1) ++lines;
  EXPECT_GT(lines, 1);
  EXPECT_LT(rows.front(), 8);
}

// The host reports a thumbnail size of 3 x 20, which `TextPicture` must clamp to a picture of one
// pixel.
struct TinyThumbnails : vl::ModelHost {
  void GetThumbnailSize(int& w, int& h) const override {
    w = 3;
    h = 20;
  }
};

TEST_F(GraphicMachineTest, TextPictureOfATinyThumbnailIsClampedToOnePixel) {
  TinyThumbnails host;
  // The host is installed only around the call and removed with `nullptr`, so later tests do not
  // see the tiny thumbnail size.
  vl::InstallModelHost(&host);
  const auto picture = TGfxMachine::TextPicture("text");
  vl::InstallModelHost(nullptr);
  EXPECT_EQ(picture->Width(), 1);
  EXPECT_EQ(picture->Height(), 1);
}

TEST_F(GraphicMachineTest, ThumbnailModeDecodesScaledAndRecordsSizeAndQuality) {
  struct Case {
    int w, h, divisor;
  } cases[] = {{2000, 1500, 8}, {1000, 750, 4}, {200, 150, 1}};
  for (const Case& c : cases) {
    Write("t.jpg", vl::picture::EncodeWithFreeImage(vl::Bitmap32(c.w, c.h, 0xFF336699u), "jpg", 60, "t.jpg"));
    // Thumbnail mode stays on for every later load in this test, the broken header below included.
    machine_.ThumbnailMode = true;
    machine_.LoadFromFile(Path("t.jpg"));
    // The recorded width and height are those of the file, not of the scaled picture in `Current`.
    EXPECT_EQ(machine_.JpegWidth, c.w);
    EXPECT_EQ(machine_.JpegHeight, c.h);
    // libjpeg rounds scaled sizes up.
    EXPECT_EQ(machine_.Current->Width(), (c.w + c.divisor - 1) / c.divisor) << c.w;
    EXPECT_EQ(machine_.Current->Height(), (c.h + c.divisor - 1) / c.divisor) << c.w;
    EXPECT_TRUE(machine_.JpegQualityKnown);
    EXPECT_EQ(machine_.JpegQuality, 60);
    EXPECT_EQ(machine_.SourceFileName, Path("t.jpg"));
  }
  // A header that cannot be read leaves no size of the earlier picture behind.
  Write("broken.jpg", "\xFF\xD8\xFF\xE0\x00\x10JFIF");
  machine_.LoadFromFile(Path("broken.jpg"));
  EXPECT_EQ(machine_.JpegWidth, 0);
  EXPECT_EQ(machine_.JpegHeight, 0);
  EXPECT_FALSE(machine_.JpegQualityKnown);
}

TEST_F(GraphicMachineTest, ProgressiveJpegSizeIsReadInThumbnailMode) {
  Write("p.jpg",
        vl::picture::EncodeWithFreeImage(vl::Bitmap32(640, 480, 0xFF808080u), "jpg", 256 | 0x2000, "p.jpg"));
  machine_.ThumbnailMode = true;
  machine_.LoadFromFile(Path("p.jpg"));
  // The full size comes from the header of the progressive file as well, while the decoded picture
  // is 320 wide.
  EXPECT_EQ(machine_.JpegWidth, 640);
  EXPECT_EQ(machine_.JpegHeight, 480);
  EXPECT_EQ(machine_.Current->Width(), 320);  // a 160 x 120 thumbnail is no smaller than a quarter
}

TEST_F(GraphicMachineTest, JpegQualityFlagThresholds) {
  struct Case {
    int quality, flag;
  } cases[] = {{100, 128}, {91, 128},  {90, 256},  {71, 256},  {70, 512},
               {51, 512},  {50, 1024}, {31, 1024}, {30, 2048}, {1, 2048}};
  for (const Case& c : cases) EXPECT_EQ(TGfxMachine::JpegQualityFlag(c.quality), c.flag) << c.quality;
}

TEST_F(GraphicMachineTest, SaveQualityFollowsTheSourceAndTheThresholds) {
  // Outside thumbnail mode no quality is recorded: -1 saves with 70, the "normal" flag (libjpeg 50).
  Write("src.jpg", vl::picture::EncodeWithFreeImage(Checker(), "jpg", 90, "src.jpg"));
  machine_.LoadFromFile(Path("src.jpg"));
  EXPECT_FALSE(machine_.JpegQualityKnown);
  machine_.SaveToFile(Path("out.jpg"), true, -1);
  EXPECT_EQ(vl::picture::JpegQualityOf(Read("out.jpg")), 50);

  // A known source quality of 60 caps a processed output of 95.
  std::string written;
  // The quality is set by hand here, because the load above left it unknown.
  machine_.JpegQualityKnown = true;
  machine_.JpegQuality = 60;
  // A source quality of 60 caps the requested 95 to 60, which falls in the 512 band and reads back
  // as 50. Without a known source, 95 gives flag 128, which reads back as 100.
  machine_.SaveCurrentAs(2, 24, written, 95, true, Path("capped"));
  EXPECT_EQ(written, Path("capped") + ".JPG");
  EXPECT_EQ(vl::picture::JpegQualityOf(Read("capped.JPG")), 50);
  machine_.JpegQualityKnown = false;
  machine_.SaveCurrentAs(2, 24, written, 95, true, Path("free"));
  EXPECT_EQ(vl::picture::JpegQualityOf(Read("free.JPG")), 100);
  machine_.SaveCurrentAs(0, 24, written, 95, true, Path("plain"));
  EXPECT_EQ(written, Path("plain") + ".BMP");
  // Kind 1 is refused with an assertion, and the written name is cleared to an empty string.
  EXPECT_THROW(machine_.SaveCurrentAs(1, 24, written, 95, true, Path("none")), EAssertionFailed);
  EXPECT_EQ(written, "");
}

TEST_F(GraphicMachineTest, GifIsNotWrittenAndTheCallerIsTold) {
  // The scripted dialogs record any message the machine would show. The list must stay empty,
  // because reporting the refusal is left to whoever catches the exception.
  vl::test::ScopedScriptedDialogs dialogs;
  Write("x.gif", "old");
  machine_.SetCurrentCopy(Checker());
  try {
    machine_.SaveToFile(Path("x.gif"), true, -1);
    FAIL() << "a refused format must not pass for a saved file";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Could not save image \"" + Path("x.gif") +
                                         "\". Vellumark cannot save files in the .GIF format.");
  }
  // The refused save must leave the existing file with its old content.
  EXPECT_EQ(Read("x.gif"), "old");
  EXPECT_TRUE(dialogs->MessageTexts().empty()) << "the caller reports it";
}

TEST_F(GraphicMachineTest, FailedSaveRaisesAndKeepsTheOldFile) {
  Write("keep.ras", "old");
  machine_.SetCurrentCopy(Checker());
  try {
    machine_.SaveToFile(Path("keep.ras"), true, -1);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()), "Could not save image \"" + Path("keep.ras") +
                                         "\". Vellumark cannot save files in the .RAS format.");
  }
  EXPECT_EQ(Read("keep.ras"), "old");
}

TEST_F(GraphicMachineTest, LogoIsStampedUnlessSkipped) {
  // The white picture is 20 x 10 and the logo is 4 x 2 red. With place 2 and alignment 2 it must
  // land in the bottom-right corner, covering columns 16 to 19 and rows 8 to 9.
  machine_.SetCurrentCopy(vl::Bitmap32(20, 10, 0xFFFFFFFFu));
  machine_.Logo = std::make_unique<TInBitmap>(4, 2, 0xFFFF0000u);
  machine_.LogoPlace = 2;
  machine_.LogoAlignment = 2;
  machine_.SaveToFile(Path("stamped.bmp"), false, -1);
  // The second argument set to true skips the logo. `plain.bmp` is written but not checked.
  machine_.SaveToFile(Path("plain.bmp"), true, -1);
  machine_.LoadFromFile(Path("stamped.bmp"));
  EXPECT_EQ(machine_.Current->Pixel(19, 9), 0xFFFF0000u);
  // (15, 7) is just outside the logo's area, both to the left and above it, so it must stay white.
  EXPECT_EQ(machine_.Current->Pixel(15, 7), 0xFFFFFFFFu);
}

TEST_F(GraphicMachineTest, CopyOriginalFileNeedsAPassThroughSource) {
  Write("a.bmp", vl::picture::EncodeWithFreeImage(Checker(), "bmp", 0, "a.bmp"));
  machine_.LoadFromFile(Path("a.bmp"));
  std::string result;
  // A BMP source can only be copied to a name with the same kind, so a `.jpg` target throws.
  EXPECT_THROW(machine_.CopyOriginalFile(Path("b.jpg"), result), EAssertionFailed);
  machine_.CopyOriginalFile(Path("b.bmp"), result);
  EXPECT_EQ(result, Path("b.bmp"));
  EXPECT_EQ(Read("b.bmp"), Read("a.bmp"));
  // After the copy the source name is cleared, as the machine no longer stands for that file
  // unchanged.
  EXPECT_EQ(machine_.SourceFileName, "");

  Write("a.gif", vl::picture::EncodeWithFreeImage(Checker(), "gif", 0, "a.gif"));
  machine_.LoadFromFile(Path("a.gif"));
  // A GIF load records no source name, so there is nothing to copy through and the copy throws.
  EXPECT_EQ(machine_.SourceFileName, "");
  EXPECT_THROW(machine_.CopyOriginalFile(Path("b.gif"), result), EAssertionFailed);
}

TEST_F(GraphicMachineTest, ResizeKeepsAspectAndNeverEnlarges) {
  struct Case {
    int w, h, boxW, boxH;
    bool keep;
    int expectW, expectH;
  } cases[] = {{50, 80, 100, 100, true, 50, 80},
               {400, 200, 100, 100, true, 100, 50},
               {400, 200, 100, 100, false, 100, 100},
               {1000, 1, 10, 10, true, 10, 1},
               {30, 30, -5, 40, false, 0, 40}};
  for (const Case& c : cases) {
    machine_.SetCurrentCopy(vl::Bitmap32(c.w, c.h, 0x00FF0000u));
    machine_.Resize(c.boxW, c.boxH, c.keep);
    EXPECT_EQ(machine_.Current->Width(), c.expectW) << c.w << "x" << c.h;
    EXPECT_EQ(machine_.Current->Height(), c.expectH) << c.w << "x" << c.h;
    if (!machine_.Current->Empty()) {
      // The source pixel has alpha 0 but must come back as `0xFFFF0000`, so a resized picture is
      // opaque. An empty result has no pixel to check, hence the guard above.
      EXPECT_EQ(machine_.Current->Pixel(0, 0), 0xFFFF0000u);
    }
  }
}

TEST_F(GraphicMachineTest, ExtendCanvasCentresTheOldPicture) {
  machine_.SetCurrentCopy(vl::Bitmap32(200, 400, 0xFF00FF00u));
  machine_.ExtendCanvas(300, 300, 0x0000FF);  // red in the system's colour order
  ASSERT_EQ(machine_.Current->Width(), 300);
  // The width grows to 300, but the height stays 400 instead of shrinking to 300. The old picture
  // is centred with a margin of (300 - 200) / 2 = 50, so columns 0 to 49 and from 250 on are red.
  ASSERT_EQ(machine_.Current->Height(), 400);
  EXPECT_EQ(machine_.Current->Pixel(49, 0), 0xFFFF0000u);
  EXPECT_EQ(machine_.Current->Pixel(50, 0), 0xFF00FF00u);
  EXPECT_EQ(machine_.Current->Pixel(249, 399), 0xFF00FF00u);
  EXPECT_EQ(machine_.Current->Pixel(250, 399), 0xFFFF0000u);
}

TEST_F(GraphicMachineTest, CropIsClippedToThePicture) {
  struct Case {
    int l, t, w, h, expectW, expectH;
  } cases[] = {{2, 3, 4, 5, 4, 5},
               {8, 8, 10, 10, 2, 2},
               {-3, -3, 5, 5, 2, 2},
               {20, 0, 5, 5, 0, 5},
               {0, 0, -4, 3, 0, 3}};
  for (const Case& c : cases) {
    vl::Bitmap32 source = Checker();
    source.SetSize(10, 10);
    source.SetPixel(2, 3, 0xFF123456u);
    machine_.SetCurrentCopy(source);
    machine_.CropCurrent(c.l, c.t, c.w, c.h);
    EXPECT_EQ(machine_.Current->Width(), c.expectW) << c.l << "," << c.t;
    EXPECT_EQ(machine_.Current->Height(), c.expectH) << c.l << "," << c.t;
  }
  machine_.SetCurrentCopy(vl::Bitmap32(10, 10));
  machine_.Current->SetPixel(2, 3, 0xFF123456u);
  machine_.CropCurrent(2, 3, 4, 5);
  // The pixel set at (2, 3) must become the new (0, 0), so the crop keeps the content at its left
  // and top edge.
  EXPECT_EQ(machine_.Current->Pixel(0, 0), 0xFF123456u);
}

TEST_F(GraphicMachineTest, TileInBitmapWithAndWithoutWholeTiles) {
  vl::Bitmap32 tile(30, 20, 0xFF0000FFu);
  tile.SetPixel(0, 0, 0xFFFFFFFFu);
  const auto whole = TGfxMachine::TileInBitmap(100, 50, tile, true);
  // With whole tiles, 100 / 30 rounds up to 4 tiles, giving a width of 120, and 50 / 20 rounds up
  // to 3, giving 60. Each of the 12 tiles contributes one white corner pixel.
  EXPECT_EQ(whole->Width(), 120);
  EXPECT_EQ(whole->Height(), 60);
  int corners = 0;
  for (int y = 0; y < whole->Height(); ++y)
    for (int x = 0; x < whole->Width(); ++x) corners += whole->Pixel(x, y) == 0xFFFFFFFFu;
  EXPECT_EQ(corners, 4 * 3);
  const auto cut = TGfxMachine::TileInBitmap(100, 50, tile, false);
  EXPECT_EQ(cut->Width(), 100);
  EXPECT_EQ(cut->Height(), 50);
  // Without whole tiles the picture is cut to 100 x 50. (90, 40) is the corner of the tile in
  // column 3 and row 2, while (99, 49) lies inside that tile and is blue.
  EXPECT_EQ(cut->Pixel(90, 40), 0xFFFFFFFFu);
  EXPECT_EQ(cut->Pixel(99, 49), 0xFF0000FFu);
}

TEST_F(GraphicMachineTest, OutlineGrowsShapesWithFilledCorners) {
  vl::Bitmap32 graphic(9, 9, 0xFFFFFFFFu);
  graphic.SetPixel(4, 4, 0xFF000000u);
  const vl::Bitmap32 outlined =
      vl::Bitmap32::FromQImage(TGfxMachine::OutlineGraphic(2, 1, 0x0000FF, 0xFFFFFF, graphic.ToQImage()));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      // The black dot at (4, 4) must grow by 2 columns and 1 row on each side, corners filled,
      // into red. The red is given as `0x0000FF` in the system's colour order.
      const bool inBox = x >= 2 && x <= 6 && y >= 3 && y <= 5;
      const vl::Color32 expected = !inBox ? 0xFFFFFFFFu : (x == 4 && y == 4) ? 0xFF000000u : 0xFFFF0000u;
      EXPECT_EQ(outlined.Pixel(x, y), expected) << x << "," << y;
    }
}

TEST_F(GraphicMachineTest, StateOperationsTrackTheSourceName) {
  Write("a.bmp", vl::picture::EncodeWithFreeImage(Checker(), "bmp", 0, "a.bmp"));
  machine_.LoadFromFile(Path("a.bmp"));
  EXPECT_EQ(machine_.SourceFileName, Path("a.bmp"));
  machine_.Resize(8, 8, true);
  // Resizing clears the source name, as `Current` no longer matches the file.
  EXPECT_EQ(machine_.SourceFileName, "");
  machine_.LoadFromFile(Path("a.bmp"));
  const std::unique_ptr<TInBitmap> taken = machine_.ExtractCurrent();
  // Extracting hands over `Current`, which leaves the machine without a picture and without a
  // source name. Copying from it then throws.
  EXPECT_EQ(machine_.Current, nullptr);
  EXPECT_EQ(machine_.SourceFileName, "");
  QImage target;
  EXPECT_THROW(machine_.CopyCurrentTo(target), EAssertionFailed);
  machine_.JpegQualityKnown = true;
  machine_.TakeCurrentBitmap(taken->ToQImage());
  // Taking a picture in keeps the JPEG quality flag as it was, while `ResetImage` clears it, sets
  // the quality to -1 and leaves an empty `Current`.
  EXPECT_TRUE(machine_.JpegQualityKnown);
  EXPECT_EQ(machine_.CurrentAsBitmap().size(), QSize(16, 16));
  machine_.ResetImage();
  EXPECT_FALSE(machine_.JpegQualityKnown);
  EXPECT_EQ(machine_.JpegQuality, -1);
  EXPECT_TRUE(machine_.Current->Empty());
}

}  // namespace
