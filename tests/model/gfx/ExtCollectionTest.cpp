/*
 * Compares the extension collection's masks and dialog filters with fixed strings and checks how a
 * filter's nth entry maps to an extension. The picture formats come first in every list, in one
 * order, followed by the audio and node entries where those are included.
 */
#include <gtest/gtest.h>

#include "model/gfx/ExtCollection_Prj.h"

namespace {

const char kPictureMasks[] =
    "*.bmp;*.jpeg;*.jpg;*.png;*.psd;*.pcd;*.ico;*.tiff;*.tif;*.gif;*.pcx;*.iff;*.lbm;*.afi;*.vst;*.tga;*.dcx;"
    "*.pcc;*.cut;*.jng;*.koa;*.mng;*.pbm;*.pgm;*.ppm;*.ras;*.wbmp;*.xbm;*.xpm";

const char kImageFilter[] =
    "Windows or OS/2 Bitmap (*.bmp)|*.bmp|Independent JPEG Group (*.jpeg;*.jpg)|*.jpeg;*.jpg|"
    "Portable Network Graphics (*.png)|*.png|Photoshop (*.psd)|*.psd|Kodak PhotoCD (*.pcd)|*.pcd|"
    "Windows Icon (*.ico)|*.ico|Tagged Image File Format (*.tiff;*.tif)|*.tiff;*.tif|GIF (*.gif)|*.gif|"
    "Paintbrush (*.pcx)|*.pcx|Amiga IFF (*.iff)|*.iff|Amiga IFF (*.lbm)|*.lbm|AFI (*.afi)|*.afi|VST "
    "(*.vst)|*.vst|"
    "Truevision Targa (*.tga)|*.tga|DCX (*.dcx)|*.dcx|PCC (*.pcc)|*.pcc|Dr. Halo (*.cut)|*.cut|"
    "JPEG Network Graphics (*.jng)|*.jng|Commodore 64 Koala (*.koa)|*.koa|"
    "Multiple Network Graphics (*.mng)|*.mng|Portable Bitmap (*.pbm)|*.pbm|Portable Graymap (*.pgm)|*.pgm|"
    "Portable Pixelmap (*.ppm)|*.ppm|Sun Rasterfile (*.ras)|*.ras|Wireless Bitmap (*.wbmp)|*.wbmp|"
    "X11 Bitmap Format (*.xbm)|*.xbm|X11 Pixmap Format (*.xpm)|*.xpm";

TEST(ExtCollection, FileMaskListsEveryRowInOrder) {
  std::string mask;
  TExtCollection::GetInstance().GetFileMask(mask);
  EXPECT_EQ(mask, std::string(kPictureMasks) + ";*.mid;*.vln;*.wav;*.mp3");
  TExtCollection::GetInstance().GetMaskList(true, mask);
  EXPECT_EQ(mask, kPictureMasks);
}

TEST(ExtCollection, ImageFiltersAreTheGoldenStrings) {
  std::string filter;
  TExtCollection::GetInstance().GetImageFilter(filter);
  EXPECT_EQ(filter, kImageFilter);
  // 27 entries of description and mask make 54 fields and 53 separators; jpeg;jpg and tiff;tif are
  // one entry each, so 29 masks make 27 entries.
  EXPECT_EQ(std::count(filter.begin(), filter.end(), '|'), 2 * 27 - 1);

  std::string allMasks = kPictureMasks;
  allMasks += ";";
  TExtCollection::GetInstance().GetImageFilterWithAll(filter);
  // The All Formats entry ends its masks with a semicolon before the usual filter follows.
  EXPECT_EQ(filter, "All Formats|" + allMasks + "|" + kImageFilter);
}

TEST(ExtCollection, FullDialogFilterAddsTheAudioAndNodeEntries) {
  std::string filter;
  TExtCollection::GetInstance().GetDialogFilter(false, false, filter);
  EXPECT_EQ(filter,
            std::string(kImageFilter) +
                "|Midi (*.mid)|*.mid|Vellumark Node (*.vln)|*.vln|Wave (*.wav)|*.wav|MP3 (*.mp3)|*.mp3");
}

TEST(ExtCollection, FilterExtensionOfTheNthEntry) {
  std::string filter;
  TExtCollection::GetInstance().GetImageFilter(filter);
  struct Case {
    int n;
    const char* ext;
  } cases[] = {{-1, ".bmp"}, {0, ".bmp"}, {1, ".bmp"}, {2, ".jpeg"}, {7, ".tiff"}, {27, ".xpm"}, {28, ""}};
  for (const Case& c : cases) {
    std::string ext = "stale";
    TExtCollection::GetFilterExtension(filter, c.n, ext);
    EXPECT_EQ(ext, c.ext) << c.n;
  }
  std::string ext;
  TExtCollection::GetFilterExtension("", 1, ext);
  EXPECT_EQ(ext, "");
}

}  // namespace
