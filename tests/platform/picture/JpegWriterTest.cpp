#include "platform/picture/JpegWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/picture/FreeImageCodec.h"
#include "pool/Exceptions.h"

namespace vl::picture {
namespace {

// A busy picture with varying alpha, so rows, channels and the dropped alpha all show in the bytes.
Bitmap32 Busy(int w, int h) {
  Bitmap32 b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.SetPixel(x, y,
                 Color32FromARGB((x * 31 + y) & 0xFF, (x * 255) / w, (y * 255) / h, (x * x + y * 7) & 0xFF));
  return b;
}

std::string Streamed(const Bitmap32& b, int quality, int* pieces = nullptr) {
  std::string out;
  WriteJpeg(b, quality, "t.jpg", [&out, pieces](std::string_view bytes) {
    out.append(bytes);
    if (pieces) ++*pieces;
  });
  return out;
}

// Files saved before the streaming encoder came through FreeImage with its quality level flags;
// the same picture must give the same bytes, odd sizes and alpha included.
TEST(JpegWriter, WritesTheBytesFreeImageWritesAtEveryLevel) {
  const struct { int flag, quality; } levels[] = {{128, 100}, {256, 75}, {512, 50}, {1024, 25}, {2048, 10}};
  const struct { int w, h; } sizes[] = {{1, 1}, {5, 3}, {17, 9}, {33, 65}, {640, 481}};
  for (const auto& size : sizes)
    for (const auto& level : levels) {
      const Bitmap32 picture = Busy(size.w, size.h);
      EXPECT_EQ(Streamed(picture, level.quality),
                EncodeWithFreeImage(picture, "jpg", level.flag + 2, "t.jpg"))
          << size.w << "x" << size.h << " at " << level.quality;
    }
  int pieces = 0;
  Streamed(Busy(640, 481), 100, &pieces);
  EXPECT_GT(pieces, 1) << "a large output is handed over in pieces";
}

TEST(JpegWriter, SinkFailuresPassThroughAndRefusedPicturesAreReported) {
  int calls = 0;
  EXPECT_THROW(WriteJpeg(Busy(640, 481), 100, "t.jpg",
                         [&calls](std::string_view) {
                           if (++calls == 2) throw std::runtime_error("disk full");
                         }),
               std::runtime_error);
  EXPECT_EQ(calls, 2) << "nothing more is written after the sink failed";
  try {
    WriteJpeg(Bitmap32(70000, 1), 75, "/x/wide.jpg", [](std::string_view) {});
    FAIL() << "JPEG holds at most 65500 pixels a side";
  } catch (const Exception& e) {
    EXPECT_EQ(std::string(e.what()),
              "Could not save image \"/x/wide.jpg\". The JPEG encoder refused it: Maximum supported image "
              "dimension is 65500 pixels.");
  }
}

}  // namespace
}  // namespace vl::picture
