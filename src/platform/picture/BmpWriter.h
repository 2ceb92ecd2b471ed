#pragma once
// A writer of 32-bit Windows bitmaps (BITMAPINFOHEADER, BI_RGB, rows bottom-up): the pixels are
// written as they are, alpha byte included, so a working bitmap round-trips exactly.

#include <string>

#include "platform/Bitmap32.h"
#include "pool/AtomicFile.h"

namespace vl::picture {

// The whole BMP file. An empty bitmap raises EAssertionFailed (a BMP needs at least one pixel).
std::string EncodeBmp32(const Bitmap32& bitmap);

// The same bytes handed to `sink` a row at a time, so a large picture never has a second copy.
void WriteBmp32(const Bitmap32& bitmap, const ByteSink& sink);

}  // namespace vl::picture
