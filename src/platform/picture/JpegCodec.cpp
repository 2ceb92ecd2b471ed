#include "platform/picture/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <jpeglib.h>

#include "platform/kestroGfxUtils.h"
#include "platform/picture/JpegHeader.h"
#include "platform/picture/JpegJumpErrors.h"
#include "platform/picture/JpegOrientation.h"
#include "platform/picture/JpegReader.h"
#include "platform/picture/PictureLimits.h"
#include "pool/Assert.h"
#include "pool/Exceptions.h"

namespace vl::picture {

std::int64_t MaxJpegCoefficientBytes() {
  return MaxPicturePixels() * 8;
}

int ThumbnailScaleDivisor(int thumbW, int thumbH, int jpegW, int jpegH) {
  for (int shift = 3; shift >= 1; --shift)
    if (thumbW < (jpegW >> shift) && thumbH < (jpegH >> shift)) return 1 << shift;
  return 1;
}

int FitScaleDivisor(int boxW, int boxH, int jpegW, int jpegH) {
  if (boxW <= 0 || boxH <= 0 || jpegW <= 0 || jpegH <= 0) return 1;
  int fitW = jpegW, fitH = jpegH;
  if (jpegW > boxW || jpegH > boxH) FitProportional(fitW, fitH, boxW, boxH, jpegW, jpegH);
  for (int divisor = 8; divisor >= 2; divisor /= 2) {
    // libjpeg rounds scaled sizes up.
    const int w = (jpegW + divisor - 1) / divisor, h = (jpegH + divisor - 1) / divisor;
    if (w >= fitW && h >= fitH) return divisor;
  }
  return 1;
}

namespace {

// The decoder's C, M, Y, K bytes of every pixel turned into opaque RGB in place. Files with an
// Adobe segment (Photoshop's and most print work's) store the inks inverted, 255 meaning none;
// without it 0 means none.
void CmykToRgb(Bitmap32& picture, bool inverted) {
  unsigned char* p = reinterpret_cast<unsigned char*>(picture.Bits());
  const std::int64_t count = static_cast<std::int64_t>(picture.Width()) * picture.Height();
  const auto times = [](int a, int b) { return (a * b + 127) / 255; };
  for (std::int64_t i = 0; i < count; ++i, p += 4) {
    int c = p[0], m = p[1], y = p[2], k = p[3];
    if (!inverted) {
      c = 255 - c;
      m = 255 - m;
      y = 255 - y;
      k = 255 - k;
    }
    const Color32 rgb = Color32FromARGB(255, times(c, k), times(m, k), times(y, k));
    std::memcpy(p, &rgb, 4);
  }
}

// The one JPEG decode of the program: at 1/divisor of the stored size, CMYK and YCCK turned into
// RGB, and turned upright by the EXIF orientation.
Bitmap32 Decoded(JpegReader& reader, int divisor, bool fast) {
  reader.SetScale(divisor, fast);
  const int width = reader.Width(), height = reader.Height();
  const std::size_t rowPixels = static_cast<std::size_t>(width);
  // The rows get their memory as they are decoded: the reservation takes address space only, so a
  // file whose data ends early is refused before the rows it never had cost any memory.
  PixelVector pixels;
  pixels.reserve(rowPixels * static_cast<std::size_t>(height));
  reader.Decode(
      [&](int first, int count) {
        pixels.resize(rowPixels * static_cast<std::size_t>(first + count));
        return pixels.data() + rowPixels * static_cast<std::size_t>(first);
      },
      [](int) {});
  Bitmap32 picture(width, height, std::move(pixels));
  if (reader.HoldsInks()) CmykToRgb(picture, reader.Header().AdobeMarker);
  return Oriented(std::move(picture), reader.Header().Orientation);
}

}  // namespace

Bitmap32 DecodeJpegScaled(const std::string& bytes, int divisor, bool fast, const std::string& name) {
  JpegReader reader(bytes, name);
  return Decoded(reader, divisor, fast);
}

Bitmap32 DecodeJpegFileScaled(const std::string& fileName, int divisor) {
  const JpegFileInput input = OpenJpegFileInput(fileName);
  JpegReader reader(input.Stream.get(), input.Header, fileName);
  return Decoded(reader, divisor, false);
}

namespace {

// The first quantisation table of the file in natural order, or false. Only plain C objects live in
// this frame, so the long jump skips no destructor.
bool ReadFirstQuantTable(const unsigned char* data, unsigned long size, unsigned int table[DCTSIZE2]) {
  jpeg_decompress_struct info;
  JpegJumpErrors errors;
  info.err = UseJumpErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  bool found = false;
  for (int t = 0; t < NUM_QUANT_TBLS && !found; ++t) {
    if (!info.quant_tbl_ptrs[t]) continue;
    for (int i = 0; i < DCTSIZE2; ++i) table[i] = info.quant_tbl_ptrs[t]->quantval[i];
    found = true;
  }
  jpeg_destroy_decompress(&info);
  return found;
}

// The libjpeg standard luminance table (natural order), the base of its quality scaling.
constexpr unsigned int kStdLuminance[DCTSIZE2] = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};

}  // namespace

std::optional<int> JpegQualityOf(const std::string& bytes) {
  unsigned int table[DCTSIZE2];
  if (bytes.size() < 4 || !ReadFirstQuantTable(reinterpret_cast<const unsigned char*>(bytes.data()),
                                               static_cast<unsigned long>(bytes.size()), table))
    return std::nullopt;
  // libjpeg hands the tables over in natural order, like the standard table below.
  int best = -1;
  long bestError = 0;
  for (int quality = 1; quality <= 100; ++quality) {
    const long scale = quality < 50 ? 5000 / quality : 200 - quality * 2;
    long error = 0;
    for (int i = 0; i < DCTSIZE2; ++i) {
      long value = (static_cast<long>(kStdLuminance[i]) * scale + 50) / 100;
      value = value < 1 ? 1 : (value > 255 ? 255 : value);
      error += std::labs(value - static_cast<long>(table[i]));
    }
    if (best < 0 || error < bestError) {
      best = quality;
      bestError = error;
    }
  }
  // Tables of other encoders are no scaled standard table: more than a rounding step per entry on
  // average means the quality cannot be told.
  if (bestError > DCTSIZE2) return std::nullopt;
  return best;
}

Bitmap32 LoadJpegFitted(const std::string& bytes, int boxW, int boxH, const std::string& name) {
  JpegReader reader(bytes, name);
  // The fit is of the picture as it is seen; the decoder scales the stored one.
  const bool swaps = OrientationSwapsSides(reader.Header().Orientation);
  const int width = swaps ? reader.StoredHeight() : reader.StoredWidth();
  const int height = swaps ? reader.StoredWidth() : reader.StoredHeight();
  boxW = std::max(1, boxW);
  boxH = std::max(1, boxH);
  int fitW = width, fitH = height;
  if (width > boxW || height > boxH) FitProportional(fitW, fitH, boxW, boxH, width, height);
  fitW = std::max(1, fitW);
  fitH = std::max(1, fitH);
  // The smallest DCT scale (1/2, 1/4, 1/8) that still covers the fitted size: the decoder drops most
  // of the work, the resample only shrinks a little.
  Bitmap32 decoded = Decoded(reader, FitScaleDivisor(boxW, boxH, width, height), false);
  if (decoded.Width() == fitW && decoded.Height() == fitH) return decoded;
  return Resized(decoded, fitW, fitH, ResampleFilter::Box);
}

}  // namespace vl::picture
