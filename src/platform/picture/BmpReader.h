#pragma once
// An in-process reader of Windows bitmap files, for the image machine and the replayer's worker
// thread (no child process, no shared state). Picture files are outside input: every size is checked against
// what the bytes hold and against the picture cap before pixels are allocated, and no read goes past the
// buffer.

#include <string>

#include "platform/Bitmap32.h"

namespace vl {

// What becomes of the alpha a bitmap file carries.
enum class BmpAlpha {
  Drop,  // every pixel opaque
  Keep,  // pixels take the alpha of the file's alpha mask (16 and 32 bits); opaque without one
};

// Decodes a BMP held in memory into a bitmap (rows top-down). Reads the core header and the info
// headers up to version 5; 1, 4 and 8 bits per pixel with a palette (plain or run-length encoded for
// 8 and 4 bits), 16 and 32 bits plain or with bit-field masks (alpha mask included), 24 bits plain;
// rows stored bottom-up or top-down. An alpha mask under which every pixel is fully transparent is
// taken as no alpha (writers that declare one and leave it empty mean an opaque picture). Bytes that
// are no such bitmap, or that end before the pixels do, raise Exception naming `name`; pictures beyond
// the picture cap are refused the same way.
Bitmap32 DecodeBmp(const std::string& bytes, const std::string& name, BmpAlpha alpha = BmpAlpha::Drop);

}  // namespace vl
