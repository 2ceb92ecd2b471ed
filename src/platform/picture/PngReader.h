#pragma once
// An in-process PNG reader (Qt's, over libpng), cheap enough for hundreds of thumbnails. libpng checks
// every chunk it reads, so PNG files need no separate decoder process.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/Bitmap32.h"

namespace vl::picture {

// True when the bytes start with the PNG signature.
bool IsPng(const std::string& bytes);

// Decodes a PNG held in memory. The picture keeps its alpha when the file carries transparency (an
// alpha channel or a transparent colour); everything else is opaque. Raises Exception Format("Could
// not load image \"%s\". %s", name, reason) for bytes that are no readable PNG, the reason saying what
// is wrong with them (cut short, damaged, no PNG at all), and the picture cap's message (checked from
// the header before any pixel is decoded) for pictures beyond it.
Bitmap32 DecodePng(const std::string& bytes, const std::string& name);

// DecodePng of a file, read as it is decoded rather than held whole in memory. `name` is what
// messages show.
Bitmap32 DecodePngFile(const std::string& fileName, const std::string& name);

// The picture's size from its header, or false when the bytes (the file's first 24 are enough) hold
// no PNG header.
bool PngSize(const std::string& bytes, int& width, int& height);

// The PNG scaled to width x height as it is decoded: rows are resampled as they come, so only the
// output and a few rows are held whatever the picture's size. The pixels are those of
// Resized(DecodePng(bytes), width, height, Linear) for every kind of PNG; an interlaced one holds
// the output's sums instead of rows (16 bytes per output pixel), and its pixels may differ from the
// whole decode's by the rounding of those sums. Pictures beyond the whole decode's cap are read too,
// up to the fitted decode's (MaxFittedPicturePixels). Empty for pictures beyond that and for files it
// cannot read, which DecodePng then judges and reports. Any thread may call it.
std::optional<Bitmap32> DecodePngResized(const std::string& bytes, int width, int height);
// The same for a file, read as it is decoded.
std::optional<Bitmap32> DecodePngFileResized(const std::string& fileName, int width, int height);
// A PNG file read a row at a time, each row's pixels those DecodePng gives (0xAARRGGBB, opaque where
// the file has no transparency), for work that passes the rows on as they come (a conversion to JPEG)
// and never holds the picture. Files whose rows come in order only (not interlaced), up to the fitted
// decode's cap (MaxFittedPicturePixels).
class PngFileRows {
 public:
  // Nothing for a file not read this way (no PNG, interlaced, a header it cannot read, beyond the
  // fitted cap, a big-endian machine): the whole decode then reads and judges it.
  static std::unique_ptr<PngFileRows> Open(const std::string& fileName);
  ~PngFileRows();
  PngFileRows(const PngFileRows&) = delete;
  PngFileRows& operator=(const PngFileRows&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  // The next row (Width pixels, valid until the next call); null when the file is damaged there.
  const Color32* Next();
  // After Next gave null: what is wrong with the file, in the words of a load failure (LoadFailure.h).
  std::string Problem() const;

 private:
  struct Parts;
  PngFileRows(std::unique_ptr<Parts> parts, int width, int height);
  std::unique_ptr<Parts> parts_;
  int width_, height_;
};

// The most DecodePngResized holds for a picture srcWidth wide shrunk to width x height: the output
// with its sums and one copy, and a few rows of the source.
std::int64_t PngResizedBytes(int srcWidth, int width, int height);

}  // namespace vl::picture
