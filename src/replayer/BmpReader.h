#pragma once
// An in-process reader of Windows bitmap files, for the replayer's worker thread (no child process,
// no shared state). Picture files are outside input: every size is checked against what the bytes
// hold and against the picture cap before pixels are allocated, and no read goes past the buffer.

#include <string>

#include "platform/Bitmap32.h"

namespace vl {

// Decodes a BMP held in memory into an opaque bitmap (rows top-down). Reads the core header and the
// info headers up to version 5; 1, 4 and 8 bits per pixel with a palette (plain or run-length
// encoded for 8 and 4 bits), 16 and 32 bits plain or with bit-field masks, 24 bits plain; rows stored
// bottom-up or top-down. Bytes that are no such bitmap, or that end before the pixels do, raise
// Exception naming `name`; pictures beyond the picture cap are refused the same way.
Bitmap32 DecodeBmp(const std::string& bytes, const std::string& name);

}  // namespace vl
