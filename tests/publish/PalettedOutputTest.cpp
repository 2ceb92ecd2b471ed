// 256-colour output: BMP pictures are written with 8 bits per pixel in the run's palette (or one of
// their own), and the replayer reads what publishing wrote.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "PublishShow.h"
#include "ScriptedDialogService.h"
#include "TestEnvironment.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "platform/picture/BmpWriter.h"
#include "pool/kestroEssentials.h"
#include "publish/PictureProcessing_Prj.h"
#include "replayer/LoadGfx_VL.h"

namespace fs = std::filesystem;

namespace {

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian 16-bit value; `at` throws if the bytes run short.
unsigned U16At(const std::string& bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes.at(at)) | static_cast<unsigned char>(bytes.at(at + 1)) << 8;
}

unsigned U32At(const std::string& bytes, std::size_t at) {
  // A little-endian 32-bit value built from two 16-bit halves.
  return U16At(bytes, at) | U16At(bytes, at + 2) << 16;
}

// What the file header of a BMP says about its pixels.
struct BmpShape {
  unsigned bits = 0;
  unsigned coloursUsed = 0;
};

BmpShape ShapeOf(const fs::path& file) {
  const std::string bytes = ReadBytes(file);
  // 54 bytes cover the 14-byte file header and the 40-byte info header. Anything shorter or not
  // starting with `BM` gives zeros, so a JPEG reports 0 bits.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0) return {};
  // Offset 28 holds bits per pixel and offset 46 the number of palette colours used.
  return {U16At(bytes, 28), U32At(bytes, 46)};
}

std::set<vl::Color32> ColoursOf(const vl::Bitmap32& picture) {
  std::set<vl::Color32> colours;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) colours.insert(picture.Pixel(x, y) | 0xFF000000u);
  return colours;
}

// The mean difference per channel of two pictures of one size.
double MeanDifference(const vl::Bitmap32& a, const vl::Bitmap32& b) {
  double sum = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const vl::Color32 p = a.Pixel(x, y), q = b.Pixel(x, y);
      sum += std::abs(vl::RedOf(p) - vl::RedOf(q)) + std::abs(vl::GreenOf(p) - vl::GreenOf(q)) +
             std::abs(vl::BlueOf(p) - vl::BlueOf(q));
    }
  // Averaged over three channels of every pixel, so the result runs from 0 to 255.
  return sum / (3.0 * a.Width() * a.Height());
}

// A picture of many colours: red across, green down, blue from the base.
vl::Bitmap32 Gradient(int w, int h, int blue) {
  vl::Bitmap32 picture(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      picture.SetPixel(x, y, vl::Color32FromARGB(255, x * 255 / w, y * 255 / h, blue));
  return picture;
}

// 6 levels of each primary (216 colours) and 40 greys: a full 256-entry palette.
QImage CubePalettePicture() {
  // The 1 x 1 indexed image only carries the colour table.
  QImage picture(1, 1, QImage::Format_Indexed8);
  QList<QRgb> table;
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) table.append(qRgb(r * 51, g * 51, b * 51));
  // The greys run from 8 to 242 in steps of 6, bringing the table to 216 + 40 = 256 entries.
  for (int i = 0; i < 40; ++i) table.append(qRgb(i * 6 + 8, i * 6 + 8, i * 6 + 8));
  picture.setColorTable(table);
  return picture;
}

std::set<vl::Color32> ColoursOf(const QList<QRgb>& table) {
  std::set<vl::Color32> colours;
  for (const QRgb c : table) colours.insert(c | 0xFF000000u);
  return colours;
}

class PalettedPictures : public testing::Test {
 protected:
  void SetUp() override {
    dest_ = vl::test::MakeTempDir("out");
    pictures_.DestFolder = dest_.string();
    pictures_.Format = 0;
    // Format 0 writes `.BMP` files; with depth 0, reductions 0 to 2 give 8-bit output, per the
    // depth cases below.
    pictures_.ColourDepth = 0;
  }
  TGfxMachine machine_;
  // Holds `machine_`, which is declared first so it is constructed before this member.
  TOutputPictures pictures_{machine_};
  fs::path dest_;
};

TEST_F(PalettedPictures, UserPaletteGivesEveryPixelItsNearestEntry) {
  QImage user(1, 1, QImage::Format_Indexed8);
  user.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(255, 0, 0), qRgb(0, 0, 255)});
  // Reduction 2 maps every picture onto the given user palette.
  pictures_.ChoosePalette(0, 2, &user, {});
  // Odd width: the rows of an 8-bit file are padded.
  const struct {
    vl::Color32 in, out;
  } cases[] = {{0xFFFA0A0Au, 0xFFFF0000u},
               {0xFF141414u, 0xFF000000u},
               {0xFFC8C8E6u, 0xFFFFFFFFu},
               {0xFF0A0AC8u, 0xFF0000FFu},
               {0xFF000000u, 0xFF000000u}};
  vl::Bitmap32 picture(5, 3);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 3; ++y) picture.SetPixel(x, y, cases[x].in);

  const std::string written = pictures_.SaveProcessedBitmap(picture, "user", true);
  EXPECT_EQ(ShapeOf(written).bits, 8u);
  // Only the four user palette entries are recorded as used.
  EXPECT_EQ(ShapeOf(written).coloursUsed, 4u);
  const std::unique_ptr<TInBitmap> loaded = LoadGfx(written);
  ASSERT_EQ(loaded->Width(), 5);
  ASSERT_EQ(loaded->Height(), 3);
  for (int x = 0; x < 5; ++x)
    for (int y = 0; y < 3; ++y) EXPECT_EQ(loaded->Pixel(x, y), cases[x].out) << x << "," << y;
}

TEST_F(PalettedPictures, UserPaletteHoldsEveryColourOfAPhotoLikePicture) {
  const QImage user = CubePalettePicture();
  pictures_.ChoosePalette(0, 2, &user, {});
  const vl::Bitmap32 picture = Gradient(97, 61, 90);
  const std::unique_ptr<TInBitmap> loaded = LoadGfx(pictures_.SaveProcessedBitmap(picture, "photo", true));
  const std::set<vl::Color32> palette = ColoursOf(user.colorTable());
  for (const vl::Color32 c : ColoursOf(*loaded)) EXPECT_TRUE(palette.count(c)) << std::hex << c;
  // Nearest entries of a cube of step 51 are never more than half a step away.
  EXPECT_LT(MeanDifference(*loaded, picture), 26.0);
}

TEST_F(PalettedPictures, IndividualPaletteKeepsAFewColouredPictureExact) {
  pictures_.ChoosePalette(0, 0, nullptr, {});
  // Reduction 0 builds no shared palette; each picture gets one of its own.
  EXPECT_EQ(machine_.OutputPalette, nullptr);
  vl::Bitmap32 picture(7, 2, 0xFF3366CCu);
  picture.SetPixel(1, 0, 0xFFFFFF00u);
  picture.SetPixel(6, 1, 0xFF102030u);
  const std::string written = pictures_.SaveProcessedBitmap(picture, "few", true);
  EXPECT_EQ(ShapeOf(written).bits, 8u);
  const std::unique_ptr<TInBitmap> loaded = LoadGfx(written);
  // Three colours fit an individual palette, so the round trip is exact.
  EXPECT_EQ(MeanDifference(*loaded, picture), 0.0);
}

TEST_F(PalettedPictures, SuperPaletteServesEveryPictureItWasBuiltFrom) {
  const fs::path folder = vl::test::MakeTempDir("src");
  std::vector<std::string> files;
  std::vector<vl::Bitmap32> originals;
  for (const int blue : {0, 128, 255}) {
    originals.push_back(Gradient(160, 100, blue));
    const fs::path file = folder / ("p" + std::to_string(blue) + ".bmp");
    std::ofstream(file, std::ios::binary) << vl::picture::EncodeBmp32(originals.back());
    files.push_back(file.string());
  }
  // Reduction 1 builds one palette from all the listed files.
  pictures_.ChoosePalette(0, 1, nullptr, files);
  ASSERT_NE(pictures_.OutputPalette(), nullptr);
  const std::set<vl::Color32> palette = ColoursOf(*pictures_.OutputPalette());
  EXPECT_LE(palette.size(), 256u);

  for (std::size_t i = 0; i < originals.size(); ++i) {
    SCOPED_TRACE(i);
    const std::unique_ptr<TInBitmap> loaded =
        LoadGfx(pictures_.SaveProcessedBitmap(originals[i], "s" + std::to_string(i), true));
    for (const vl::Color32 c : ColoursOf(*loaded)) EXPECT_TRUE(palette.count(c)) << std::hex << c;
    // Here the limit is 12, tighter than the user palette's 26, since this palette is built from
    // these very pictures.
    EXPECT_LT(MeanDifference(*loaded, originals[i]), 12.0);
  }

  // The palette is made in memory: no strip or JPEG is left in (or passed through) the temporary folder.
  for (const std::string& folder : {std::string(std::getenv("TMPDIR")), ksEssentials().TempDir()})
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      EXPECT_NE(entry.path().filename().string().rfind("~temp.", 0), 0u) << entry.path();
}

TEST_F(PalettedPictures, SuperPaletteWithoutPicturesLeavesEachPictureItsOwnPalette) {
  // An empty file list leaves no shared palette, yet output is still 8-bit, each picture with its
  // own palette.
  pictures_.ChoosePalette(0, 1, nullptr, {});
  EXPECT_EQ(machine_.OutputPalette, nullptr);
  const vl::Bitmap32 picture = Gradient(40, 30, 60);
  const std::string written = pictures_.SaveProcessedBitmap(picture, "own", true);
  EXPECT_EQ(ShapeOf(written).bits, 8u);
  EXPECT_LT(MeanDifference(*LoadGfx(written), picture), 12.0);
}

struct DepthCase {
  int format, depth, reduction;
  const char* extension;
  unsigned bmpBits;  // 0: a JPEG
};

class WrittenDepth : public testing::TestWithParam<DepthCase> {};

TEST_P(WrittenDepth, OnlyPalettedBmpOutputIsReduced) {
  const DepthCase c = GetParam();
  TGfxMachine machine;
  TOutputPictures pictures{machine};
  pictures.DestFolder = vl::test::MakeTempDir("depth").string();
  pictures.Format = static_cast<std::uint8_t>(c.format);
  pictures.ColourDepth = static_cast<std::uint8_t>(c.depth);
  const QImage user = CubePalettePicture();
  pictures.ChoosePalette(c.depth, c.reduction, &user, {});
  const std::string written = pictures.SaveProcessedBitmap(Gradient(30, 20, 10), "pic", true);
  EXPECT_EQ(fs::path(written).extension(), c.extension);
  if (c.bmpBits != 0) {
    EXPECT_EQ(ShapeOf(written).bits, c.bmpBits);
  } else {
    const std::string bytes = ReadBytes(written);
    ASSERT_GE(bytes.size(), 2u);
    // A JPEG file begins with the byte 0xFF of its start marker.
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFFu);  // a JPEG, which has no palette
    EXPECT_EQ(LoadGfx(written)->Width(), 30);
  }
}

// Format 0 with depth 0 and reductions 0 to 2 gives 8-bit BMP. Reduction 3, or depth 2 with any
// reduction, gives 32-bit BMP. Format 2 gives JPEG at any setting.
INSTANTIATE_TEST_SUITE_P(FormatDepthReduction, WrittenDepth,
                         testing::Values(DepthCase{0, 0, 0, ".BMP", 8}, DepthCase{0, 0, 1, ".BMP", 8},
                                         DepthCase{0, 0, 2, ".BMP", 8}, DepthCase{0, 0, 3, ".BMP", 32},
                                         DepthCase{0, 2, 0, ".BMP", 32}, DepthCase{0, 2, 2, ".BMP", 32},
                                         DepthCase{2, 0, 2, ".JPG", 0}, DepthCase{2, 2, 0, ".JPG", 0}));

// ------------------------------------------------------------------------------------ end to end

// Every picture a published frame names, by its file name, loaded by the replayer.
struct PublishedPicture {
  std::unique_ptr<TInBitmap> picture;
  bool transparent = false;
};

// Loads the published project file and collects the image objects of its frame nodes, keyed by
// file name. Objects with no normal picture file name are skipped, and a later object with the
// same file name replaces an earlier one.
std::map<std::string, PublishedPicture> PublishedPictures(const fs::path& folder) {
  TPrjData project;
  project.LoadFromIniFile((folder / "AUTOSHOW.VLP").string(), true);
  std::map<std::string, PublishedPicture> pictures;
  for (int i = 0; i < project.GetCount(); ++i) {
    const auto* node = dynamic_cast<const TFrameNodeData*>(project.GetItem(i));
    for (int j = 0; node && j < node->GetObjectCount(); ++j) {
      auto* image = dynamic_cast<TVLImageObject*>(node->GetObject(j));
      if (image == nullptr || image->GetNormPict_FileName().empty()) continue;
      const std::string file = image->ResolvedFileName();
      pictures[fs::path(file).filename().string()] = {LoadGfx(file), image->GetTransparent()};
    }
  }
  return pictures;
}

class PalettedShow : public testing::TestWithParam<int> {};

TEST_P(PalettedShow, PublishesEightBitPicturesTheReplayerShows) {
  const int reduction = GetParam();
  vl::test::ScopedScriptedDialogs dialogs;
  vl::test::PublishShow show;
  for (const auto& [name, blue] : {std::pair{"warm.png", 40}, std::pair{"cool.png", 220}})
    Gradient(320, 240, blue).ToQImage().save(QString::fromStdString((show.dir / name).string()), "PNG");
  show.project->SetFrameWidth(320);
  show.project->SetFrameHeight(240);
  show.AddImage("warm.png");
  show.AddImage("cool.png");
  TFrameNodeData* frame = show.AddFrame("warm.png");
  show.AddText(*frame, "Shadowed", true, 20);
  show.Save();

  const auto publish = [&show](const fs::path& dest, std::uint8_t depth, std::uint8_t reduction,
                               const QImage* user) {
    // Each run publishes to disk in its own destination, changing only the colour settings.
    std::unique_ptr<TPrjVisitorOutput> visitor = show.Visitor(TPrjVisitorOutput::PurposeDisk, dest, false);
    visitor->Settings.Format = 0;
    visitor->Settings.ColourDepth = depth;
    visitor->Settings.ColourReduction = reduction;
    visitor->Settings.UserPalette = user;
    return visitor->Run(false);
  };
  const fs::path trueColour = vl::test::MakeTempDir("true");
  // Depth 2 gives the true-colour reference that the reduced pictures are compared with.
  ASSERT_TRUE(publish(trueColour, 2, 0, nullptr));
  const QImage user = CubePalettePicture();
  const fs::path reduced = vl::test::MakeTempDir("reduced");
  ASSERT_TRUE(publish(reduced, 0, static_cast<std::uint8_t>(reduction), &user));

  const auto originals = PublishedPictures(trueColour);
  const auto pictures = PublishedPictures(reduced);
  ASSERT_EQ(pictures.size(), 4u);  // three backgrounds and the text's picture
  ASSERT_EQ(pictures.size(), originals.size());
  std::set<vl::Color32> used;
  int transparent = 0;
  for (const auto& [name, published] : pictures) {
    SCOPED_TRACE(name);
    EXPECT_EQ(fs::path(name).extension(), ".BMP");
    const std::unique_ptr<TInBitmap>& picture = published.picture;
    const TInBitmap& original = *originals.at(name).picture;
    ASSERT_EQ(picture->Width(), original.Width());
    ASSERT_EQ(picture->Height(), original.Height());
    // The user palette's cube has a step of 51, so its nearest entries can be up to about 25.5
    // away; the bounds follow from that.
    EXPECT_LT(MeanDifference(*picture, original), reduction == 2 ? 26.0 : 12.0);
    const BmpShape shape = ShapeOf(reduced / name);
    if (published.transparent) {
      // A see-through picture stays in true colour, so that its transparent colour stays exact.
      ++transparent;
      EXPECT_EQ(shape.bits, 32u);
      continue;
    }
    EXPECT_EQ(shape.bits, 8u);
    EXPECT_GE(shape.coloursUsed, 1u);
    EXPECT_LE(shape.coloursUsed, 256u);
    const std::set<vl::Color32> colours = ColoursOf(*picture);
    EXPECT_LE(colours.size(), 256u);
    if (reduction == 2) {
      const std::set<vl::Color32> palette = ColoursOf(user.colorTable());
      for (const vl::Color32 c : colours) EXPECT_TRUE(palette.count(c)) << std::hex << c;
    }
    used.insert(colours.begin(), colours.end());
  }
  // Exactly one of the four pictures is expected to be see-through.
  EXPECT_EQ(transparent, 1);
  // One super palette serves the whole show.
  if (reduction == 1) {
    EXPECT_LE(used.size(), 256u);
  }
  // The reference run kept true colour, checked on its first picture by name.
  EXPECT_EQ(ShapeOf(trueColour / pictures.begin()->first).bits, 32u);
}

// Names the three instances after the reduction they test.
INSTANTIATE_TEST_SUITE_P(Reductions, PalettedShow, testing::Values(0, 1, 2), [](const auto& info) {
  return std::string(info.param == 0 ? "Individual" : info.param == 1 ? "Super" : "User");
});

}  // namespace
