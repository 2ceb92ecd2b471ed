/*
 * Makes JPEG files for tests with libjpeg, in memory: RGB pictures, baseline or progressive, one
 * flat colour, and four-channel ink files with or without the Adobe segment. It also splices an
 * EXIF orientation segment into a file, and supplies a picture marked red top left and green top
 * right, the table of where those marks must land for each orientation, and a check of a decoded
 * picture against it.
 */
#include "JpegFixtures.h"

#include <gtest/gtest.h>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

namespace vl::test {

namespace {

// Runs libjpeg's compressor over rows of `components` bytes a pixel, rowAt(y) giving row y, and
// returns the file.
template <typename Setup, typename RowAt>
std::string CompressRows(int width, int height, int components, J_COLOR_SPACE inSpace, const Setup& setup,
                         const RowAt& rowAt) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and reports it through out and size once compression
  // finishes; it is freed after being copied into the string.
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = components;
  info.in_color_space = inSpace;
  // Defaults are chosen from in_color_space, so it must be set before this call.
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  // setup runs after the defaults so it can override them; a colour space it picks also resets
  // sampling, which the loop below forces back to one.
  setup(info);
  // One sample of every channel a pixel: block edges stay sharp.
  for (int c = 0; c < info.num_components; ++c)
    info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
  jpeg_start_compress(&info, TRUE);
  while (info.next_scanline < info.image_height) {
    // libjpeg takes a non-const row though it only reads it; next_scanline advances by one with
    // each write.
    JSAMPROW row = const_cast<JSAMPROW>(rowAt(static_cast<int>(info.next_scanline)));
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string file(reinterpret_cast<const char*>(out), size);
  std::free(out);
  return file;
}

// The same over the whole picture's rows, one after the other in `pixels`.
template <typename Setup>
std::string Compress(int width, int height, int components, J_COLOR_SPACE inSpace, const Setup& setup,
                     const std::vector<unsigned char>& pixels) {
  return CompressRows(width, height, components, inSpace, setup, [&](int y) {
    // Row y starts y * width * components bytes in: with width 64 and 3 components, row 2 starts
    // at 384.
    return pixels.data() + static_cast<std::size_t>(y) * width * components;
  });
}

void PutWord(std::string& s, int value, bool bigEndian) {
  // PutWord(s, 42, true) appends 0x00 0x2A; with false, 0x2A 0x00.
  const char high = static_cast<char>((value >> 8) & 0xFF), low = static_cast<char>(value & 0xFF);
  s += bigEndian ? high : low;
  s += bigEndian ? low : high;
}

void PutLong(std::string& s, long value, bool bigEndian) {
  const int high = static_cast<int>((value >> 16) & 0xFFFF), low = static_cast<int>(value & 0xFFFF);
  PutWord(s, bigEndian ? high : low, bigEndian);
  PutWord(s, bigEndian ? low : high, bigEndian);
}

}  // namespace

std::string RgbJpeg(const Bitmap32& picture, bool progressive) {
  std::vector<unsigned char> rows;
  rows.reserve(static_cast<std::size_t>(picture.Width()) * picture.Height() * 3);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      // Alpha is dropped: three bytes a pixel in red, green, blue order, as JCS_RGB expects.
      const Color32 c = picture.Pixel(x, y);
      rows.push_back(static_cast<unsigned char>(RedOf(c)));
      rows.push_back(static_cast<unsigned char>(GreenOf(c)));
      rows.push_back(static_cast<unsigned char>(BlueOf(c)));
    }
  return Compress(
      picture.Width(), picture.Height(), 3, JCS_RGB,
      [progressive](jpeg_compress_struct& info) {
        if (progressive) jpeg_simple_progression(&info);
      },
      rows);
}

std::string OneColourJpeg(int width, int height, Color32 colour) {
  std::vector<unsigned char> row;
  row.reserve(static_cast<std::size_t>(width) * 3);
  for (int x = 0; x < width; ++x)
    for (int channel : {RedOf(colour), GreenOf(colour), BlueOf(colour)})
      row.push_back(static_cast<unsigned char>(channel));
  return CompressRows(
      width, height, 3, JCS_RGB, [](jpeg_compress_struct&) {}, [&](int) { return row.data(); });
}

std::string WithExifOrientation(const std::string& jpeg, int orientation, bool bigEndian) {
  std::string tiff = bigEndian ? "MM" : "II";
  PutWord(tiff, 42, bigEndian);
  PutLong(tiff, 8, bigEndian);  // the first directory follows the header
  PutWord(tiff, 2, bigEndian);  // two entries
  // The camera's make, "Cam" held in the entry itself.
  PutWord(tiff, 0x010F, bigEndian);
  // Type 2 (ASCII) with 4 characters, which fit in the entry's own 4-byte value field.
  PutWord(tiff, 2, bigEndian);
  PutLong(tiff, 4, bigEndian);
  tiff += std::string("Cam\0", 4);
  // The orientation, a short in the first two bytes of the value field.
  PutWord(tiff, 0x0112, bigEndian);
  PutWord(tiff, 3, bigEndian);
  PutLong(tiff, 1, bigEndian);
  PutWord(tiff, orientation, bigEndian);
  PutWord(tiff, 0, bigEndian);
  PutLong(tiff, 0, bigEndian);  // no further directory
  const std::string payload = std::string("Exif\0\0", 6) + tiff;
  std::string segment = "\xFF\xE1";
  // The segment length counts its own two bytes plus the payload and is always big-endian, as
  // every JPEG marker length is.
  PutWord(segment, static_cast<int>(payload.size()) + 2, true);
  // Inserted right after the start-of-picture marker, the file's first two bytes.
  return jpeg.substr(0, 2) + segment + payload + jpeg.substr(2);
}

Bitmap32 CornerMarkedPicture(int width, int height) {
  Bitmap32 picture(width, height, Color32FromARGB(255, 128, 128, 128));
  // Red covers the left third and green the right third of the top half: for 90 x 60, x below 30
  // and from 60 on, over the top 30 rows; the rest stays grey.
  const int markW = width / 3, markH = height / 2;
  picture.FillRect({0, 0, markW, markH}, Color32FromARGB(255, 255, 0, 0));
  picture.FillRect({width - markW, 0, width, markH}, Color32FromARGB(255, 0, 255, 0));
  return picture;
}

Color32 CornerColour(const Bitmap32& picture, Corner corner) {
  const int w = picture.Width(), h = picture.Height();
  // Samples one twelfth in from each edge, inside the marks and clear of the border; for 90 x 60,
  // x is 7 or 82 and y is 5 or 54.
  const int left = w / 12, right = w - 1 - w / 12, top = h / 12, bottom = h - 1 - h / 12;
  switch (corner) {
    case Corner::TopLeft:
      return picture.Pixel(left, top);
    case Corner::TopRight:
      return picture.Pixel(right, top);
    case Corner::BottomLeft:
      return picture.Pixel(left, bottom);
    case Corner::BottomRight:
      return picture.Pixel(right, bottom);
  }
  return 0;
}

const std::vector<OrientationCase>& OrientationCases() {
  // Each row: the EXIF value, whether width and height trade places, and the corners where red and
  // green must be seen upright; orientations 5 to 8 swap.
  static const std::vector<OrientationCase> cases = {
      {1, false, Corner::TopLeft, Corner::TopRight},
      {2, false, Corner::TopRight, Corner::TopLeft},
      {3, false, Corner::BottomRight, Corner::BottomLeft},
      {4, false, Corner::BottomLeft, Corner::BottomRight},
      {5, true, Corner::TopLeft, Corner::BottomLeft},
      {6, true, Corner::TopRight, Corner::BottomRight},
      {7, true, Corner::BottomRight, Corner::TopRight},
      {8, true, Corner::BottomLeft, Corner::TopLeft},
  };
  return cases;
}

void ExpectSeenUpright(const Bitmap32& picture, const OrientationCase& c, int storedW, int storedH,
                       const std::string& what) {
  const std::string label = what + " (orientation " + std::to_string(c.Orientation) + ")";
  // ASSERT returns from this function on a size mismatch, so no corner is sampled from a picture
  // of the wrong shape.
  ASSERT_EQ(picture.Width(), c.Swapped ? storedH : storedW) << label;
  ASSERT_EQ(picture.Height(), c.Swapped ? storedW : storedH) << label;
  constexpr int kTolerance = 48;
  EXPECT_TRUE(NearColour(CornerColour(picture, c.Red), Color32FromARGB(255, 255, 0, 0), kTolerance)) << label;
  EXPECT_TRUE(NearColour(CornerColour(picture, c.Green), Color32FromARGB(255, 0, 255, 0), kTolerance))
      << label;
}

std::string InkJpeg(Inks left, Inks right, InkForm form) {
  constexpr int kWidth = 32, kHeight = 16;
  // Every form but Plain stores each amount as 255 minus it: a C of 255 is written as 0.
  const bool inverted = form != InkForm::Plain;
  std::vector<unsigned char> rows;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const Inks& inks = x < kWidth / 2 ? left : right;
      for (int amount : {inks.C, inks.M, inks.Y, inks.K})
        rows.push_back(static_cast<unsigned char>(inverted ? 255 - amount : amount));
    }
  const auto setup = [form](jpeg_compress_struct& info) {
    // The input stays CMYK; only the stored colour space changes with form.
    jpeg_set_colorspace(&info, form == InkForm::AdobeYcck ? JCS_YCCK : JCS_CMYK);
    // libjpeg writes the Adobe segment for every four-channel file unless told not to.
    info.write_Adobe_marker = form == InkForm::Plain ? FALSE : TRUE;
  };
  return Compress(kWidth, kHeight, 4, JCS_CMYK, setup, rows);
}

bool NearColour(Color32 a, Color32 b, int tolerance) {
  // Alpha is ignored; each channel may differ by up to tolerance, inclusive.
  return std::abs(RedOf(a) - RedOf(b)) <= tolerance && std::abs(GreenOf(a) - GreenOf(b)) <= tolerance &&
         std::abs(BlueOf(a) - BlueOf(b)) <= tolerance;
}

}  // namespace vl::test
