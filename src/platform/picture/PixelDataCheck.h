#pragma once
// Whether a Targa, PCX or GIF file holds the pixels its header claims. FreeImage pads a file that ends
// early with black and takes its time doing so: a few hundred bytes claiming 4000 x 4000 pixels become
// a whole picture. These checks walk the data as the format lays it out (raw rows, or run-length
// packets up to the last pixel) without decoding or allocating, so such a file is refused as damaged
// before any pixel memory is taken.

#include <string>

namespace vl::picture {

// Raise Exception "The picture "<name>" is damaged: the file ends before its pixels do." when the
// pixel data of the Targa (uncompressed or run-length encoded) or PCX bytes ends before the last
// pixel the header claims. Headers these checks do not understand are left to the decoder.
void CheckTargaData(const std::string& bytes, const std::string& name);
void CheckPcxData(const std::string& bytes, const std::string& name);
// A GIF's first picture (the one that is loaded): its size within the picture cap, and its compressed
// data complete up to the last pixel. The codes are walked keeping only the length of each table
// entry, so the pixels they stand for are counted without being made.
void CheckGifData(const std::string& bytes, const std::string& name);

}  // namespace vl::picture
