#pragma once
// A show opened through a linked folder: Root/L links to Root/real/deep/proj, where Show.VLP holds a
// picture slide and a frame slide whose picture it stores as "../pics/x.bmp". Opened as L/Show.VLP, the
// system reads that as Root/real/deep/pics/x.bmp (the shown picture); Root/pics/x.bmp, beside the link,
// is another picture that folding the path as text would find.

#include <cstdint>
#include <filesystem>

namespace vl::test {

struct LinkedFolderShow {
  static constexpr std::uint32_t kShownColor = 0x20A040u;  // the slides' own picture
  static constexpr std::uint32_t kOtherColor = 0xC02020u;  // the picture beside the link
  static constexpr int kWidth = 16, kHeight = 12;

  std::filesystem::path Root;
  std::filesystem::path Link;        // Root/L
  std::filesystem::path RealFolder;  // Root/real/deep/proj

  // The project as it is opened, through the link.
  std::filesystem::path Project() const { return Link / "Show.VLP"; }
};

// Makes the show in root (an empty folder).
LinkedFolderShow MakeLinkedFolderShow(const std::filesystem::path& root);

// A BMP file of width x height pixels of one colour (0xRRGGBB).
void WriteOneColourBmp(const std::filesystem::path& file, int width, int height, std::uint32_t color);

}  // namespace vl::test
