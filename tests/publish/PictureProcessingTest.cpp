/*
 * Tests the picture stage of publishing: first the pure geometry helpers (aspect crop, fitted
 * size, scaled size) through parameterised cases, then TOutputPictures driving the current bitmap
 * of a TGfxMachine through processing, saving, copying, object rewriting and palette choice. Each
 * processing test gets its own machine and empty output folder. It sets Settings and the machine's
 * current picture first, then calls one step and checks the machine's bitmap or the files written,
 * decoding them back with FreeImage. The object tests build a frame node whose background image is
 * object 0 and check that objects end up pointing at the output files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/PrjDataSaved_Prj.h"
#include "model/VLObjectList_Prj.h"
#include "platform/picture/BmpWriter.h"
#include "platform/picture/FreeImageCodec.h"
#include "pool/Exceptions.h"
#include "publish/PictureProcessing_Prj.h"

namespace fs = std::filesystem;

namespace {

// Color32 keeps blue in the low byte, while a TColor keeps red there: the border test sets
// 0xFF0000 as a TColor and expects kBlue in the bitmap.
constexpr vl::Color32 kRed = 0xFFFF0000u;
constexpr vl::Color32 kBlue = 0xFF0000FFu;

// Binary mode keeps the bytes exactly, so byte-for-byte copy checks compare real file contents.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream truncates any existing file and is flushed and closed at the end of the
// statement.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The file type is taken from the content first and only then from the name, so a misnamed file
// still decodes.
vl::Bitmap32 DecodeFile(const fs::path& path) {
  return vl::picture::DecodeWithFreeImage(ReadBytes(path), path.string(),
                                          vl::picture::TypeChoice::ContentThenName, path.string());
}

// ------------------------------------------------------------------------------------ geometry

struct CropCase {
  // sideX and sideY pick the part kept: 0 keeps the middle, 1 the left or bottom, 2 the right or
  // top; keep is the expected Left, Top, Right, Bottom with Right and Bottom exclusive.
  int w, h, sideX, sideY;
  vl::Rect keep;
};

class AspectCrop : public testing::TestWithParam<CropCase> {};

TEST_P(AspectCrop, KeepsThePartTheSidesChoose) {
  const CropCase c = GetParam();
  // Worked case: 1000 x 500 at 4 : 3 keeps a width of 500 * 4 / 3 = 666.7, rounded to 667;
  // centred, the left edge is (1000 - 667) / 2 = 166.5, rounded to 167, so Right is 834.
  const vl::Rect r = vl::AspectCropRect(c.w, c.h, 4, 3, c.sideX, c.sideY);
  EXPECT_EQ(r.Left, c.keep.Left);
  EXPECT_EQ(r.Top, c.keep.Top);
  EXPECT_EQ(r.Right, c.keep.Right);
  EXPECT_EQ(r.Bottom, c.keep.Bottom);
}

// The tall cases round the same way: 500 * 3 / 4 = 375 rows, and (1000 - 375) / 2 = 312.5 gives
// Top 313 and Bottom 688.
INSTANTIATE_TEST_SUITE_P(
    FourToThree, AspectCrop,
    testing::Values(CropCase{1000, 500, 0, 0, {167, 0, 834, 500}},   // too wide: the middle 667 x 500
                    CropCase{1000, 500, 1, 0, {0, 0, 667, 500}},     // keep the left part
                    CropCase{1000, 500, 2, 0, {333, 0, 1000, 500}},  // keep the right part
                    CropCase{500, 1000, 0, 0, {0, 313, 500, 688}},   // too tall: the middle 500 x 375
                    CropCase{500, 1000, 0, 1, {0, 625, 500, 1000}},  // keep the bottom part
                    CropCase{500, 1000, 0, 2, {0, 0, 500, 375}},     // keep the top part
                    CropCase{800, 600, 1, 1, {0, 0, 800, 600}},      // already 4 : 3
                    CropCase{0, 600, 0, 0, {0, 0, 0, 600}}));        // nothing to crop

// A zero in the asked aspect must not divide; the whole 300 x 100 picture is returned.
TEST(AspectCrop, AnAspectThatIsNotPositiveKeepsTheWholePicture) {
  const vl::Rect r = vl::AspectCropRect(300, 100, 0, 3, 0, 0);
  EXPECT_EQ(r.Right, 300);
  EXPECT_EQ(r.Bottom, 100);
}

struct FitCase {
  int w, h;
  // Both limits are 800 x 600 in every case, so useMax and useMin alone decide which limit
  // applies.
  bool useMax, useMin;
  vl::Point expected;
};

class FitSize : public testing::TestWithParam<FitCase> {};

// Worked cases: 1000 x 300 under the maximum shrinks by 0.8 to 800 x 240; 400 x 100 under the
// minimum grows by the smaller factor, 800 / 400 = 2, to 800 x 200, so only one side reaches its
// minimum. 900 x 100 already has one side at the minimum and stays. 801 x 3 shrinks to 800 x 3,
// and the minimum then leaves it alone.
TEST_P(FitSize, StaysBetweenMaximumAndMinimum) {
  const FitCase c = GetParam();
  TOutputPictureSettings s;
  s.UseMaxSize = c.useMax;
  s.MaxWidth = 800;
  s.MaxHeight = 600;
  s.UseMinSize = c.useMin;
  s.MinWidth = 800;
  s.MinHeight = 600;
  EXPECT_EQ(vl::FittedSize(c.w, c.h, s), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Limits, FitSize,
                         testing::Values(FitCase{4000, 3000, true, false, {800, 600}},
                                         FitCase{1000, 300, true, false, {800, 240}},
                                         FitCase{4000, 3000, false, false, {4000, 3000}},
                                         FitCase{400, 100, false, true, {800, 200}},
                                         FitCase{900, 100, false, true, {900, 100}},  // only one side small
                                         FitCase{400, 100, false, false, {400, 100}},
                                         FitCase{801, 3, true, true, {800, 3}}));

// 301 and 101 at 50 % give 150.5 and 50.5, truncated to 150 and 50; 3 at 10 % gives 0.3, which is
// raised to 1.
TEST(ScaledSize, TruncatesEachSideAndNeverReachesZero) {
  EXPECT_EQ(vl::ScaledSize(301, 101, 50), (vl::Point{150, 50}));
  EXPECT_EQ(vl::ScaledSize(3, 3, 10), (vl::Point{1, 1}));
}

// ------------------------------------------------------------------------------- processing

class PictureOutput : public testing::Test {
 protected:
  // Every test writes into a fresh temporary folder, so existence and emptiness checks see only
  // that test's files.
  void SetUp() override {
    dest_ = vl::test::MakeTempDir("out");
    pictures_.DestFolder = dest_.string();
  }
  // machine_ is declared before pictures_ because pictures_ is built from a reference to it and
  // members are initialised in declaration order.
  TGfxMachine machine_;
  TOutputPictures pictures_{machine_};
  fs::path dest_;
};

// 400 x 100 grows by 2 to 800 x 200 and is centred on the 800 x 600 border: (600 - 200) / 2 = 200,
// so rows 200 to 399 are red and rows 199 and 400 are border blue.
TEST_F(PictureOutput, SmallPictureGrowsToTheMinimumAndIsCentredOnTheBorder) {
  pictures_.Settings.UseMinSize = true;
  pictures_.Settings.MinWidth = 800;
  pictures_.Settings.MinHeight = 600;
  pictures_.Settings.UseBorderColor = true;
  pictures_.Settings.BorderColor = 0xFF0000;  // blue as a TColor
  machine_.SetCurrentCopy(vl::Bitmap32(400, 100, kRed));
  pictures_.ProcessPicture(nullptr);
  ASSERT_EQ(machine_.Current->Width(), 800);
  ASSERT_EQ(machine_.Current->Height(), 600);
  EXPECT_EQ(machine_.Current->Pixel(400, 199), kBlue);
  EXPECT_EQ(machine_.Current->Pixel(400, 200), kRed);
  // The full width is covered by the picture, so column 0 of a picture row is red, not border.
  EXPECT_EQ(machine_.Current->Pixel(0, 399), kRed);
  EXPECT_EQ(machine_.Current->Pixel(400, 400), kBlue);
}

// The 333 columns of red on the left are exactly what keeping the right part of a 1000 x 500
// picture at 4 : 3 removes.
TEST_F(PictureOutput, CropScaleAndMaximumApplyInOrder) {
  pictures_.Settings.UseAspect = true;  // 4 : 3
  pictures_.Settings.ScalePct = 50;
  pictures_.Settings.UseMaxSize = true;
  pictures_.Settings.MaxWidth = 200;
  pictures_.Settings.MaxHeight = 200;
  vl::Bitmap32 picture(1000, 500, kBlue);
  picture.FillRect({0, 0, 333, 500}, kRed);  // cut off when the right part is kept
  machine_.SetCurrentCopy(picture);
  pictures_.CropToAspectSides(2, 0);
  EXPECT_EQ(machine_.Current->Width(), 667);
  EXPECT_EQ(machine_.Current->Pixel(0, 0), kBlue);
  // The aspect step is switched off here so that ProcessPicture applies only the scale and the
  // maximum to the 667-wide crop.
  pictures_.Settings.UseAspect = false;
  pictures_.ProcessPicture(nullptr);
  // 667 x 500 -> 333 x 250 -> into 200 x 200.
  EXPECT_EQ(machine_.Current->Width(), 200);
  // 333 x 250 into 200 x 200 shrinks by 200 / 333, giving a height of 150.15, kept as 150.
  EXPECT_EQ(machine_.Current->Height(), 150);
}

// With the preview purpose, ProcessPicture leaves the current bitmap as it is, despite a 10 %
// scale.
TEST_F(PictureOutput, PreviewsAreNotProcessed) {
  pictures_.Purpose = TOutputPictures::PurposePreview;
  pictures_.Settings.ScalePct = 10;
  machine_.SetCurrentCopy(vl::Bitmap32(50, 40, kRed));
  pictures_.ProcessPicture(nullptr);
  EXPECT_EQ(machine_.Current->Width(), 50);
}

TEST_F(PictureOutput, SavesInTheAskedFormatWithTheLogo) {
  // Format 2 writes JPEG, as the later .JPG name shows.
  pictures_.Format = 2;
  machine_.Logo = std::make_unique<TInBitmap>(vl::Bitmap32(2, 2, kBlue));
  // A place and alignment of 2 put the 2 x 2 logo in the bottom right corner, so pixel (7, 7) is
  // logo blue while (0, 0) stays red.
  machine_.LogoPlace = 2;
  machine_.LogoAlignment = 2;
  // A transparent object is always written as true-colour BMP, even in a JPEG output.
  const std::string bmp =
      pictures_.SaveProcessedBitmap(vl::Bitmap32(8, 8, kRed), "Slide01_02", -1, false, 2, 0);
  // The output name gets an upper-case extension and is placed in DestFolder.
  EXPECT_EQ(bmp, (dest_ / "Slide01_02.BMP").string());
  const vl::Bitmap32 written = DecodeFile(bmp);
  EXPECT_EQ(written.Pixel(7, 7), kBlue);  // bottom right, no margins
  EXPECT_EQ(written.Pixel(0, 0), kRed);

  // The short form writes in the run's Format.
  const std::string jpg = pictures_.SaveProcessedBitmap(vl::Bitmap32(8, 8, kRed), "Slide02", true);
  EXPECT_EQ(jpg, (dest_ / "Slide02.JPG").string());
  EXPECT_TRUE(fs::exists(jpg));
}

TEST_F(PictureOutput, AFailedSaveRaisesAndReportsNoFile) {
  // The destination subfolder does not exist, so the write fails.
  pictures_.DestFolder = (dest_ / "missing").string();
  EXPECT_THROW(pictures_.SaveProcessedBitmap(vl::Bitmap32(4, 4, kRed), "Slide01", true), Exception);
  // The folder is put back before the second call, so that failure comes from its arguments alone.
  pictures_.DestFolder = dest_.string();
  EXPECT_THROW(pictures_.SaveProcessedBitmap(vl::Bitmap32(4, 4, kRed), "Slide01", -1, true, 2, 1), Exception);
}

TEST_F(PictureOutput, UnchangedPicturesAreCopiedByteForByte) {
  const fs::path source = vl::test::MakeTempDir("src") / "Photo.JPG";
  const std::string bytes = vl::picture::EncodeWithFreeImage(vl::Bitmap32(5, 3, kRed), "jpeg", 0, "x");
  // The appended trailing bytes would be lost by any re-encoding, so their presence proves a plain
  // copy.
  WriteBytes(source, bytes + "trailing bytes kept");
  const std::string copy = pictures_.CopyUnchangedPicture(source.string(), "Slide003_00");
  // The copy takes the source's extension, lower-cased.
  EXPECT_EQ(copy, (dest_ / "Slide003_00.jpg").string());
  EXPECT_EQ(ReadBytes(copy), bytes + "trailing bytes kept");

  // A source that does not exist raises rather than returning a name.
  EXPECT_THROW(pictures_.CopyUnchangedPicture((source.parent_path() / "gone.bmp").string(), "Slide004"),
               Exception);
}

TEST_F(PictureOutput, PreviewKeepsBmpAndJpegFilesAndConvertsOthers) {
  pictures_.Purpose = TOutputPictures::PurposePreview;
  const fs::path folder = vl::test::MakeTempDir("src");
  // A JPEG file is kept where it is, whatever the case of its extension, and its own path is
  // returned.
  EXPECT_EQ(pictures_.OutputPictureFile((folder / "a.Jpeg").string(), "Slide001", false, 2, 0),
            (folder / "a.Jpeg").string());
  const fs::path png = folder / "b.png";
  WriteBytes(png, vl::picture::EncodeWithFreeImage(vl::Bitmap32(3, 2, kRed), "png", 0, "b.png"));
  // A PNG file is converted to BMP in DestFolder with its pixels unchanged.
  const std::string written = pictures_.OutputPictureFile(png.string(), "Slide002", false, 2, 0);
  EXPECT_EQ(written, (dest_ / "Slide002.BMP").string());
  EXPECT_EQ(DecodeFile(written), vl::Bitmap32(3, 2, kRed));
}

// --------------------------------------------------------------------------- picture objects

class PictureObjectOutput : public PictureOutput {
 protected:
  // The node is a 64 x 48 frame laid out before use, and the run writes JPEG; source_ stands as
  // the project folder.
  void SetUp() override {
    PictureOutput::SetUp();
    node_ = std::make_unique<TFrameNodeData>(project_.Settings.get(), true);
    node_->SetFrameWidth(64);
    node_->SetFrameHeight(48);
    node_->Layout();
    pictures_.Format = 2;
    source_ = vl::test::MakeTempDir("src");
  }
  // Writes a 32 x 24 red picture in the given format under source_ and returns its path.
  std::string Picture(const std::string& name, const std::string& ext) {
    const fs::path path = source_ / name;
    WriteBytes(path, vl::picture::EncodeWithFreeImage(vl::Bitmap32(32, 24, kRed), ext, 0, name));
    return path.string();
  }
  // Object 0 of a laid-out frame node is its background image object.
  TVLImageObject* Background() { return static_cast<TVLImageObject*>(node_->GetObject(0)); }

  // project_ is declared before node_, so the node, which holds the project's settings, is
  // destroyed first.
  TPrjDataSaved project_;
  std::unique_ptr<TFrameNodeData> node_;
  fs::path source_;
};

TEST_F(PictureObjectOutput, BackgroundIsProcessedAndWrittenInTheOutputFormat) {
  Background()->SetNormPict_FileName(Picture("back.png", "png"));
  // The false argument refuses an unchanged copy, so the PNG is processed and written as JPEG.
  pictures_.OutputImageObject(*node_, 0, "Slide001_00", false, source_.string());
  EXPECT_EQ(Background()->GetNormPict_FileName(), (dest_ / "Slide001_00.JPG").string());
  EXPECT_TRUE(fs::exists(dest_ / "Slide001_00.JPG"));
  // Once written, the object points at the output file and no longer holds its decoded source.
  EXPECT_EQ(Background()->Source, nullptr);  // released after the save
}

TEST_F(PictureObjectOutput, UnchangedJpegBackgroundIsCopiedWithLowerCaseExtension) {
  const std::string source = Picture("Back.JPG", "jpeg");
  Background()->SetNormPict_FileName(source);
  // With true, an unchanged JPEG background is copied, not re-encoded, so the bytes match the
  // source.
  pictures_.OutputImageObject(*node_, 0, "Slide001_00", true, source_.string());
  EXPECT_EQ(Background()->GetNormPict_FileName(), (dest_ / "Slide001_00.jpg").string());
  EXPECT_EQ(ReadBytes(dest_ / "Slide001_00.jpg"), ReadBytes(source));
}

TEST_F(PictureObjectOutput, TransparentObjectIsAlwaysBmp) {
  // The new object is added with object 1 as its parent.
  auto* object = static_cast<TVLImageObject*>(node_->AddObject(TVLObject::TypeImage, node_->GetObject(1)));
  object->SetNormPict_FileName(Picture("over.png", "png"));
  object->SetWidth(16);
  object->SetHeight(12);
  // Transparency wins over the run's JPEG Format.
  object->SetTransparent(true);
  pictures_.OutputImageObject(*node_, node_->Objects().IndexOf(object), "Slide001_02", false,
                              source_.string());
  EXPECT_EQ(object->GetNormPict_FileName(), (dest_ / "Slide001_02.BMP").string());
}

TEST_F(PictureObjectOutput, PreviewKeepsJpegWhereItIsAndGivesBareNamesTheProjectFolder) {
  pictures_.Purpose = TOutputPictures::PurposePreview;
  // A bare name is resolved against the project folder argument; for a JPEG in preview, nothing is
  // copied.
  Background()->SetNormPict_FileName("back.jpeg");
  pictures_.OutputImageObject(*node_, 0, "Slide001_00", false, "/shows/summer");
  EXPECT_EQ(Background()->GetNormPict_FileName(), "/shows/summer/back.jpeg");
  EXPECT_TRUE(fs::is_empty(dest_));
}

TEST_F(PictureObjectOutput, ImageNodeIsProcessedAndNamedByItsBareOutputName) {
  auto image = TVLNodeData::CreateOfKind(TVLNodeData::KindImage, project_.Settings.get(), &project_);
  auto* node = dynamic_cast<TImageNodeData*>(image.get());
  ASSERT_NE(node, nullptr);
  Picture("photo.png", "png");
  // The bare media path is found beside the project folder passed below, which is source_.
  node->SetMediaFilePath("photo.png");  // bare: beside the project
  pictures_.Settings.ScalePct = 50;
  // 50 % of 32 x 24 gives the 16 x 12 checked below.
  pictures_.OutputImageNode(*node, "Slide001", source_.string());
  // The image node's media path becomes the bare output name, not a full path.
  EXPECT_EQ(node->GetMediaFilePath(), "Slide001.JPG");
  const vl::Bitmap32 written = DecodeFile(dest_ / "Slide001.JPG");
  EXPECT_EQ(written.Width(), 16);
  EXPECT_EQ(written.Height(), 12);
}

TEST_F(PictureObjectOutput, FlatFrameIsWrittenUnderItsOutputName) {
  // Format 0 writes BMP.
  pictures_.Format = 0;
  // The flat frame is rendered at its own 64-pixel frame width and the node's media path becomes
  // the full output path.
  pictures_.OutputFlatNode(*node_, "Slide002");
  EXPECT_EQ(node_->GetMediaFilePath(), (dest_ / "Slide002.BMP").string());
  EXPECT_EQ(DecodeFile(dest_ / "Slide002.BMP").Width(), 64);
}

// ----------------------------------------------------------------------------- text objects

TEST_F(PictureOutput, TextWithEffectsBecomesAPictureObjectInItsPlace) {
  TPrjDataSaved project;
  auto node = std::make_unique<TFrameNodeData>(project.Settings.get(), true);
  // The plain text has no effect, so ReplaceTextObject must leave it alone and return false.
  auto* plain = static_cast<TVLTextObject*>(node->AddObject(TVLObject::TypeText, node->GetObject(1)));
  plain->SetText("Plain");
  auto* text = static_cast<TVLTextObject*>(node->AddObject(TVLObject::TypeText, node->GetObject(1)));
  text->SetText("Shadowed");
  text->SetLeft(10);
  text->SetTop(20);
  text->SetWidth(120);
  text->SetHeight(40);
  text->SetWipeIdx(3);
  // Font transparency needs the effect renderer, which makes this object one to replace.
  text->SetFontTransp(50);  // drawn only by the effect renderer
  text->SetTransparent(false);
  text->SetVertAutoSize(false);
  const int plainIndex = node->Objects().IndexOf(plain), index = node->Objects().IndexOf(text);
  const int count = node->GetObjectCount();
  pictures_.Format = 2;
  // The opaque black frame is passed to ReplaceTextObject as the picture the node is drawn on.
  vl::Bitmap32 frame(320, 240, 0xFF000000u);

  EXPECT_FALSE(pictures_.ReplaceTextObject(*node, plainIndex, "Slide01_02", &frame));
  EXPECT_EQ(node->GetObject(plainIndex), plain);

  ASSERT_TRUE(pictures_.ReplaceTextObject(*node, index, "Slide01_03", &frame));
  // The object count is unchanged, so the picture object takes the text's place and index.
  EXPECT_EQ(node->GetObjectCount(), count);
  auto* image = dynamic_cast<TVLImageObject*>(node->GetObject(index));
  ASSERT_NE(image, nullptr);
  // Not transparent: the run's format, JPEG here.
  EXPECT_EQ(image->GetNormPict_FileName(), (dest_ / "Slide01_03.JPG").string());
  EXPECT_TRUE(fs::exists(dest_ / "Slide01_03.JPG"));
  // Position, size, wipe and parent are carried over from the text.
  EXPECT_EQ((vl::Rect{image->GetLeft(), image->GetTop(), image->GetWidth(), image->GetHeight()}),
            (vl::Rect{10, 20, 120, 40}));
  EXPECT_EQ(image->GetWipeIdx(), 3);
  EXPECT_EQ(image->Parent(), node->GetObject(1));
}

TEST_F(PictureOutput, TransparentTextIsWrittenAsBmp) {
  TPrjDataSaved project;
  auto node = std::make_unique<TFrameNodeData>(project.Settings.get(), true);
  auto* text = static_cast<TVLTextObject*>(node->AddObject(TVLObject::TypeText, node->GetObject(1)));
  text->SetText("See-through");
  text->SetFontTransp(30);
  // A transparent text is written as BMP, though the run's format is JPEG.
  text->SetTransparent(true);
  pictures_.Format = 2;
  vl::Bitmap32 frame(320, 240, 0xFF000000u);
  ASSERT_TRUE(pictures_.ReplaceTextObject(*node, node->Objects().IndexOf(text), "Slide02_02", &frame));
  EXPECT_TRUE(fs::exists(dest_ / "Slide02_02.BMP"));
}

// --------------------------------------------------------------------------------- palette

TEST_F(PictureOutput, SuperPaletteIsBuiltFromThePicturesInMemory) {
  const fs::path folder = vl::test::MakeTempDir("src");
  std::vector<std::string> files;
  // Each file holds a single colour, so the palette must contain both.
  for (const auto& [name, colour] : {std::pair{"r.bmp", kRed}, std::pair{"b.bmp", kBlue}}) {
    WriteBytes(folder / name, vl::picture::EncodeBmp32(vl::Bitmap32(20, 10, colour)));
    files.push_back((folder / name).string());
  }
  int steps = 0;
  // The callback runs once per file read, hence two steps for two files.
  pictures_.ChoosePalette(0, 1, nullptr, files, [&steps] { ++steps; });
  EXPECT_EQ(steps, 2);
  ASSERT_NE(pictures_.OutputPalette(), nullptr);
  // The machine and the output object share the same palette object.
  EXPECT_EQ(machine_.OutputPalette, pictures_.OutputPalette());
  const vl::Palette& palette = *pictures_.OutputPalette();
  // The palette is limited to 256 entries.
  EXPECT_LE(palette.size(), 256);
  EXPECT_TRUE(palette.contains(qRgb(255, 0, 0)));
  EXPECT_TRUE(palette.contains(qRgb(0, 0, 255)));

  // No pictures, or true-colour output: no palette.
  pictures_.ChoosePalette(0, 1, nullptr, {});
  EXPECT_EQ(machine_.OutputPalette, nullptr);
  pictures_.ChoosePalette(2, 1, nullptr, files);
  EXPECT_EQ(machine_.OutputPalette, nullptr);
}

TEST_F(PictureOutput, UserPaletteIsTakenOrItsAbsenceAbortsTheRun) {
  QImage user(1, 1, QImage::Format_Indexed8);
  user.setColorTable({qRgb(1, 2, 3), qRgb(4, 5, 6)});
  // Mode 2 takes the colour table of the user's indexed image as it is.
  pictures_.ChoosePalette(0, 2, &user, {});
  ASSERT_NE(machine_.OutputPalette, nullptr);
  EXPECT_EQ(*machine_.OutputPalette, user.colorTable());
  pictures_.ClearPalette();
  EXPECT_EQ(machine_.OutputPalette, nullptr);

  // The scripted dialogs answer the one message shown before EAbort is raised.
  vl::test::ScopedScriptedDialogs dialogs;
  dialogs->AnswerMessage(vl::ModalResult::OK);
  EXPECT_THROW(pictures_.ChoosePalette(0, 2, nullptr, {}), EAbort);
  ASSERT_EQ(dialogs->MessageTexts().size(), 1u);
  EXPECT_EQ(dialogs->MessageTexts()[0],
            "A bitmappicture with a 256-colour palette must be selected in \"Graphics/Color reduction\"");
  // The failed choice leaves no palette behind.
  EXPECT_EQ(machine_.OutputPalette, nullptr);
}

}  // namespace
