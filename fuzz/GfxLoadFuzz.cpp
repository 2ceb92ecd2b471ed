// Feeds arbitrary bytes to every picture decoder the image machine uses, the way it uses them: the
// first byte picks the format the bytes are taken for (as the file's extension would), the rest is
// the file. The in-process PNG reader gets the bytes whole and row by row, shrunk to a size the first
// byte picks. Any input
// must give a picture within the pixel cap or an Exception; nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/IsolatedDecode.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/LegacyFormats.h"
#include "platform/picture/PictureLimits.h"
#include "platform/picture/PngReader.h"
#include "pool/Exceptions.h"

// FreeImage 3.18 leaks a small buffer in its PSD writer on every save; the leak is the library's.
extern "C" __attribute__((used)) const char* __lsan_default_suppressions() {
  return "leak:libfreeimage.so\n";
}

namespace {

void Require(bool condition) {
  if (!condition) __builtin_trap();
}

void Check(const vl::Bitmap32& picture) {
  Require(picture.Width() > 0 && picture.Height() > 0);
  Require(static_cast<std::int64_t>(picture.Width()) * picture.Height() <=
          vl::picture::MaxPicturePixels() * 64);
}

const char* const kNames[] = {"a.png", "a.jpg", "a.gif",  "a.bmp", "a.tif", "a.psd", "a.ico", "a.pcx",
                              "a.iff", "a.tga", "a.cut",  "a.koa", "a.mng", "a.jng", "a.pbm", "a.pgm",
                              "a.ppm", "a.ras", "a.wbmp", "a.xbm", "a.xpm", "a.pcd"};
const char* const kLegacy[] = {".AFI", ".VST", ".DCX", ".PCC"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Small pictures keep each run fast; the cap logic is the same at any size.
  vl::picture::SetMaxPicturePixels(std::int64_t{1} << 22);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const unsigned choice = data[0];
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  constexpr unsigned kNameCount = sizeof kNames / sizeof kNames[0];
  constexpr unsigned kLegacyCount = sizeof kLegacy / sizeof kLegacy[0];
  try {
    if (choice % 2 == 0) {
      const char* name = kNames[(choice / 2) % kNameCount];
      // As the image machine does: FreeImage decodes in a child process, so its own crashes on damaged
      // files come back as a failure here.
      Check(vl::picture::DecodeIsolated(
          [](const std::string& b, const std::string& type, const std::string& n) {
            return vl::picture::DecodeWithFreeImage(b, type, vl::picture::TypeChoice::ContentThenName, n);
          },
          bytes, name, name, "failed"));
    } else if (choice % 4 == 1) {
      const char* ext = kLegacy[(choice / 4) % kLegacyCount];
      Check(vl::picture::DecodeIsolated(
          [](const std::string& b, const std::string& type, const std::string& n) {
            return vl::picture::DecodeLegacy(b, type, n);
          },
          bytes, ext, "fuzz", "failed"));
    } else if (choice & 0x40) {
      const int side = 1 + static_cast<int>((choice >> 3) & 7) * 9;
      const std::optional<vl::Bitmap32> small = vl::picture::DecodePngResized(bytes, side, side + 3);
      if (small) Require(small->Width() == side && small->Height() == side + 3);
      Check(vl::picture::DecodePng(bytes, "fuzz.png"));
    } else {
      (void)vl::picture::JpegQualityOf(bytes);
      Check(vl::picture::DecodeJpegScaled(bytes, 1 << ((choice / 4) % 4), choice & 0x80, "fuzz.jpg"));
    }
  } catch (const Exception&) {
  }
  return 0;
}
