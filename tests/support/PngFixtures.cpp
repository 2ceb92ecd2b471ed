/*
 * Writes PNGs into a string with libpng. MakePng sets the header from the layout and adds a
 * palette or a transparent colour. It then asks the pixel function for every row of every
 * interlace pass and turns each pixel into the layout's samples. Errors raised inside libpng come
 * back through setjmp and become exceptions.
 */
#include "PngFixtures.h"

#include <png.h>

#include <csetjmp>
#include <stdexcept>
#include <vector>

namespace vl::test {

namespace {

// Gives the libpng colour type for each layout colour; the return after the switch covers values
// outside the enumeration.
int ColourType(PngColour colour) {
  switch (colour) {
    case PngColour::Grey:
      return PNG_COLOR_TYPE_GRAY;
    case PngColour::GreyAlpha:
      return PNG_COLOR_TYPE_GRAY_ALPHA;
    case PngColour::Rgb:
      return PNG_COLOR_TYPE_RGB;
    case PngColour::Rgba:
      return PNG_COLOR_TYPE_RGB_ALPHA;
    case PngColour::Palette:
      return PNG_COLOR_TYPE_PALETTE;
  }
  return PNG_COLOR_TYPE_RGB;
}

// Gives the samples per pixel before packing; a palette pixel is a single index sample.
int Channels(PngColour colour) {
  switch (colour) {
    case PngColour::Grey:
    case PngColour::Palette:
      return 1;
    case PngColour::GreyAlpha:
      return 2;
    case PngColour::Rgb:
      return 3;
    case PngColour::Rgba:
      return 4;
  }
  return 3;
}

// Gives an opaque colour for a palette slot, with each component masked into 0..255.
Color32 PaletteColour(int i) {
  return Color32FromARGB(255, (i * 37) & 0xFF, (i * 91 + 17) & 0xFF, 255 - i);
}

// This is libpng's write callback: the io pointer is the output string passed to png_set_write_fn,
// and each chunk is appended to it.
void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// Nothing is buffered outside the string, so a flush has nothing to do.
void Flush(png_structp) {}

}  // namespace

std::string PngLayoutName(const PngLayout& layout) {
  // The array is indexed in the enumeration's order, so these names must stay in step with
  // PngColour.
  static const char* const names[] = {"grey", "grey+alpha", "rgb", "rgba", "palette"};
  return std::string(names[static_cast<int>(layout.Colour)]) + " " + std::to_string(layout.Bits) +
         (layout.TransparentColour ? " trns" : "") + (layout.Interlaced ? " interlaced" : "");
}

std::string MakePng(int width, int height, const PngLayout& layout,
                    const std::function<Color32(int, int)>& pixel, int compression) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) throw std::runtime_error("libpng could not start");
  // The row lives outside the jumped-over frames.
  const int channels = Channels(layout.Colour);
  const int bytesPerSample = layout.Bits == 16 ? 2 : 1;
  // The row holds one byte per sample (two at 16 bits) because png_set_packing packs the smaller
  // samples later; a 1-bit grey row of width 10 still takes 10 bytes here.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * channels * bytesPerSample);
  // libpng reports write errors by jumping back to this point; both structs are freed before the
  // exception is thrown.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng could not write the picture");
  }
  png_set_write_fn(png, &out, &Append, &Flush);
  png_set_compression_level(png, compression);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), layout.Bits,
               ColourType(layout.Colour), layout.Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Counts the levels of a sample up to 8 bits: 4 bits give 16. At 16 bits the count is capped at
  // 256 and only sizes the palette.
  const int levels = 1 << std::min(layout.Bits, 8);
  if (layout.Colour == PngColour::Palette) {
    std::vector<png_color> palette(static_cast<std::size_t>(levels));
    std::vector<png_byte> alphas(static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i) {
      // Spreads the entries across 0..255: with 2 bits (4 entries), entry 1 takes colour 85 and
      // alpha 170.
      const Color32 c = PaletteColour(i * 255 / std::max(1, levels - 1));
      palette[static_cast<std::size_t>(i)] = {static_cast<png_byte>(RedOf(c)),
                                              static_cast<png_byte>(GreenOf(c)),
                                              static_cast<png_byte>(BlueOf(c))};
      alphas[static_cast<std::size_t>(i)] = static_cast<png_byte>(255 - i * 255 / std::max(1, levels - 1));
    }
    png_set_PLTE(png, info, palette.data(), levels);
    if (layout.TransparentColour) png_set_tRNS(png, info, alphas.data(), levels, nullptr);
  } else if (layout.TransparentColour) {
    // A value the test pictures hold: green and grey at their top, red and blue at their bottom.
    const int top = layout.Bits == 16 ? 0xFFFF : levels - 1;
    png_color_16 colour{};
    // At 8 bits the top is 255 and at 16 bits it is 0xFFFF; red and blue stay 0.
    colour.gray = static_cast<png_uint_16>(top);
    colour.green = static_cast<png_uint_16>(top);
    png_set_tRNS(png, info, nullptr, 0, &colour);
  }
  png_write_info(png, info);
  // Rows give one sample per byte, and packing lets libpng squeeze 1, 2 and 4 bit samples
  // together.
  if (layout.Bits < 8) png_set_packing(png);
  // Gives 7 passes with Adam7 and 1 otherwise. Each pass is fed every full row and libpng keeps
  // that pass's pixels, so pixel is called once per pass for each position.
  const int passes = png_set_interlace_handling(png);
  // At 16 bits the high byte is the 8-bit value and the low byte comes from the position (x=1, y=1
  // gives 48). With fewer bits only the top bits are kept: 200 at 4 bits becomes 12.
  const auto sample = [&](png_byte*& at, int value8, int x, int y) {
    if (layout.Bits == 16) {
      const int low = (x * 31 + y * 17) & 0xFF;
      *at++ = static_cast<png_byte>(value8);
      *at++ = static_cast<png_byte>(low);
    } else {
      *at++ = static_cast<png_byte>(value8 >> (8 - layout.Bits));
    }
  };
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      png_byte* at = row.data();
      for (int x = 0; x < width; ++x) {
        const Color32 p = pixel(x, y);
        switch (layout.Colour) {
          case PngColour::Grey:
          case PngColour::Palette:
            // Grey and palette index both take green, so at 2 bits the index is green >> 6.
            sample(at, GreenOf(p), x, y);
            break;
          case PngColour::GreyAlpha:
            sample(at, GreenOf(p), x, y);
            sample(at, AlphaOf(p), x, y);
            break;
          case PngColour::Rgb:
            sample(at, RedOf(p), x, y);
            sample(at, GreenOf(p), x, y);
            sample(at, BlueOf(p), x, y);
            break;
          case PngColour::Rgba:
            sample(at, RedOf(p), x, y);
            sample(at, GreenOf(p), x, y);
            sample(at, BlueOf(p), x, y);
            sample(at, AlphaOf(p), x, y);
            break;
        }
      }
      png_write_row(png, row.data());
    }
  }
  // Finishes the file, and only after that is the output string complete.
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

}  // namespace vl::test
