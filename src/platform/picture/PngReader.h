#pragma once
// An in-process PNG reader (Qt's, over libpng), cheap enough for hundreds of thumbnails. libpng checks
// every chunk it reads, so PNG files need no separate decoder process.

#include <string>

#include "platform/Bitmap32.h"

namespace vl::picture {

// True when the bytes start with the PNG signature.
bool IsPng(const std::string& bytes);

// Decodes a PNG held in memory. The picture keeps its alpha when the file carries transparency (an
// alpha channel or a transparent colour); everything else is opaque. Raises Exception Format("Could
// not load image \"%s\".", name) for bytes that are no readable PNG, and the picture cap's message
// (checked from the header before any pixel is decoded) for pictures beyond it.
Bitmap32 DecodePng(const std::string& bytes, const std::string& name);

}  // namespace vl::picture
