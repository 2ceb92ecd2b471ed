#pragma once
// A baseline JPEG encoder that hands its output to a sink as libjpeg makes it, fed a row of the
// picture at a time: saving a large picture needs neither a 24-bit copy of it nor the whole file in
// memory. It writes the bytes FreeImage writes for the same picture at the same quality (JFIF at
// 72 dpi, 4:2:0 chroma, the standard tables and Huffman codes), so files stay as they were.

#include <functional>
#include <string>

#include "platform/Bitmap32.h"
#include "pool/AtomicFile.h"

namespace vl::picture {

// The widest and tallest picture a JPEG holds (libjpeg's limit); the encoder refuses a larger one.
inline constexpr int kJpegMaxSide = 65500;

// Encodes `bitmap` (alpha dropped) at libjpeg quality `quality` (1..100). A picture libjpeg refuses
// (empty, or too large for the format) raises Exception Format("Could not save image \"%s\".", name)
// followed by libjpeg's reason; an exception from `sink` stops the encoding and is passed on as it is.
void WriteJpeg(const Bitmap32& bitmap, int quality, const std::string& name, const ByteSink& sink);

// Gives row y (width pixels) of the picture being encoded into `row`; rows are asked for once each,
// top to bottom.
using JpegRowSource = std::function<void(int y, Color32* row)>;
// The same for a width x height picture whose rows come from `rowAt` as the encoder takes them, so
// only one row is held: a picture can go from a decoder to the file without ever being whole. An
// exception from `rowAt` stops the encoding and is passed on as it is.
void WriteJpegRows(int width, int height, int quality, const std::string& name, const JpegRowSource& rowAt,
                   const ByteSink& sink);

}  // namespace vl::picture
