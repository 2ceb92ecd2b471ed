#pragma once
// A writer of 32-bit Windows bitmaps (BITMAPINFOHEADER, BI_RGB, rows bottom-up): the pixels are
// written as they are, alpha byte included, so a working bitmap round-trips exactly.

#include <string>

#include "platform/Bitmap32.h"

namespace vl::picture {

// The whole BMP file. An empty bitmap raises EAssertionFailed (a BMP needs at least one pixel).
std::string EncodeBmp32(const Bitmap32& bitmap);

}  // namespace vl::picture
