#pragma once
// The EXIF orientation of a photo: how the camera was held, so the stored picture must be turned
// (and for four of the eight values mirrored) to be seen upright. Read from the Exif segment of a
// JPEG by a small bounded reader of our own (the bytes are outside input).

#include <cstddef>

#include "platform/Bitmap32.h"

namespace vl::picture {

// The orientation (1..8) in the payload of an APP1 segment (the bytes after its length field,
// starting with "Exif\0\0"); 1 when the payload is no Exif block, has no orientation tag, or
// holds a value outside 1..8.
int ExifOrientation(const unsigned char* payload, std::size_t size);

// True for the orientations (5..8) that show the stored picture's rows as columns.
bool OrientationSwapsSides(int orientation);

// The stored picture as it is to be seen: 2 mirrored left to right, 3 turned half way, 4 mirrored
// top to bottom, 5 mirrored along the top-left to bottom-right diagonal, 6 turned a quarter
// clockwise, 7 mirrored along the other diagonal, 8 turned a quarter counter-clockwise. Any other
// value gives the picture unchanged.
Bitmap32 Oriented(Bitmap32 picture, int orientation);

}  // namespace vl::picture
