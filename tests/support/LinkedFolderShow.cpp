/*
 * Writes the BMP fixture and builds the linked-folder show on disk. MakeLinkedFolderShow first
 * makes the real folder and the link to it. It then writes both candidate pictures through
 * WriteOneColourBmp and the project file through WriteFileBytes.
 */
#include "LinkedFolderShow.h"

#include <string>

#include "TestEnvironment.h"

namespace fs = std::filesystem;

namespace vl::test {

namespace {

// Writes the value little-endian, low byte first: Le(0x20A040, 3) gives 0x40, 0xA0, 0x20, which is
// why a 0xRRGGBB colour comes out as blue, green, red.
std::string Le(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFu);
  return out;
}

}  // namespace

void WriteOneColourBmp(const fs::path& file, int width, int height, std::uint32_t color) {
  // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
  // 16.
  const int rowBytes = (width * 3 + 3) / 4 * 4;
  std::string row;
  for (int x = 0; x < width; ++x) row += Le(color, 3);  // blue, green, red
  row.resize(static_cast<std::size_t>(rowBytes), '\0');
  // The pixels start after the 14-byte file header and the 40-byte info header.
  const std::uint32_t pixelsAt = 54;
  const std::uint32_t size = pixelsAt + static_cast<std::uint32_t>(rowBytes * height);
  // A positive height stores the rows bottom-up, which cannot show here since every row is the
  // same. The header also gives 1 plane, 24 bits a pixel and no compression.
  std::string bytes = "BM" + Le(size, 4) + Le(0, 4) + Le(pixelsAt, 4) + Le(40, 4) +
                      Le(static_cast<std::uint32_t>(width), 4) + Le(static_cast<std::uint32_t>(height), 4) +
                      Le(1, 2) + Le(24, 2) + Le(0, 4) + Le(0, 4) + Le(2835, 4) + Le(2835, 4) + Le(0, 4) +
                      Le(0, 4);
  for (int y = 0; y < height; ++y) bytes += row;
  fs::create_directories(file.parent_path());
  WriteFileBytes(file, bytes);
}

LinkedFolderShow MakeLinkedFolderShow(const fs::path& root) {
  LinkedFolderShow show;
  show.Root = root;
  show.RealFolder = root / "real" / "deep" / "proj";
  show.Link = root / "L";
  fs::create_directories(show.RealFolder);
  fs::create_directory_symlink(show.RealFolder, show.Link);
  const int w = LinkedFolderShow::kWidth, h = LinkedFolderShow::kHeight;
  WriteOneColourBmp(root / "real" / "deep" / "pics" / "x.bmp", w, h, LinkedFolderShow::kShownColor);
  WriteOneColourBmp(root / "pics" / "x.bmp", w, h, LinkedFolderShow::kOtherColor);
  // The frame size and the background object's size both equal the picture's size, and both slides
  // name the picture by the same relative path.
  const std::string size = "Width=" + std::to_string(w) + "\r\nHeight=" + std::to_string(h) + "\r\n";
  WriteFileBytes(show.RealFolder / "Show.VLP",
                 "[Nodes]\r\nCount=2\r\n\r\n[Nodes0]\r\nKind=6\r\nFilePath=\"../pics/x.bmp\"\r\n\r\n"
                 "[Nodes1]\r\nKind=10\r\nObjectCount=1\r\n\r\n[Nodes1 Object0]\r\nType=3\r\n" +
                     size +
                     "IsBackground=1\r\nNormPictPathName=\"../pics/x.bmp\"\r\n\r\n"
                     "[Settings]\r\nVersion=3\r\nInheritFrameSize=0\r\nFrameWidth=" +
                     std::to_string(w) + "\r\nFrameHeight=" + std::to_string(h) + "\r\n");
  return show;
}

}  // namespace vl::test
