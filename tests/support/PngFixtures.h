#pragma once
// PNG files of every layout libpng writes (grey, grey with alpha, RGB, RGBA, palette; 1 to 16 bits a
// channel; a transparent colour; interlaced or not), made row by row from a function of the pixel
// position, so pictures far larger than memory would like can be written without holding them.

#include <functional>
#include <string>

#include "platform/Bitmap32.h"

namespace vl::test {

enum class PngColour { Grey, GreyAlpha, Rgb, Rgba, Palette };

struct PngLayout {
  PngColour Colour = PngColour::Rgba;
  int Bits = 8;                    // bits a channel (a palette index for Palette)
  bool Interlaced = false;         // Adam7
  bool TransparentColour = false;  // a tRNS chunk: one grey or RGB value, or alphas for the palette
};

// "rgba 16 interlaced" and the like, for test traces.
std::string PngLayoutName(const PngLayout& layout);

// The PNG of width x height whose pixels `pixel` gives, in the layout: grey is the pixel's green, a
// palette index the green (the palette maps index i to a colour of its own and, with a transparent
// colour, to alpha 255 - i), and 16-bit channels add low bytes that vary with the position, so the
// reduction to 8 bits is seen. `compression` is zlib's level.
std::string MakePng(int width, int height, const PngLayout& layout,
                    const std::function<Color32(int, int)>& pixel, int compression = 6);

}  // namespace vl::test
