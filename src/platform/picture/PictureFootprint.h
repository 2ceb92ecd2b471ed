#pragma once
// What a picture file takes in memory once decoded, reckoned from its header before any pixel is
// decoded, so that decodes running side by side can reserve it (DecodeBudget) first.

#include <cstddef>
#include <cstdint>
#include <string>

namespace vl::picture {

// Reserved for a file whose header tells no size here (TIFF and the other kinds FreeImage reads).
inline constexpr std::int64_t kUnknownPictureBytes = std::int64_t{64} << 20;

// The first `count` bytes of a regular file (fewer when it is shorter); empty for anything else, which
// is never opened: a FIFO would block the reader.
std::string ReadRegularFileHead(const std::string& fileName, std::size_t count);

// The picture's size from the header of a PNG, JPEG (as seen, turned by its orientation), BMP, GIF,
// PCX, DCX or Targa file (Targa and DCX known by the extension); false when the header tells none.
bool PictureHeaderSize(const std::string& fileName, int& width, int& height);

// The bytes a whole decode holds: the picture and one working copy of it (8 bytes a pixel), at a
// JPEG's decoding divisor, and at most what the picture cap lets through; for a JPEG of many scans
// (a progressive one) also the coefficients of its whole picture, which the decoder keeps at any
// divisor (nothing for one whose decoder refuses it from its header for its size). A PNG at a divisor above 1
// is shrunk as it decodes (to 1/divisor of its sides): what that holds (PngResizedBytes). Nothing for what is
// no regular file, or a PNG, JPEG, BMP or GIF whose header tells no size (its decoder refuses it from the
// header); kUnknownPictureBytes for a file of any other kind whose header tells no size.
std::int64_t WholeDecodeBytes(const std::string& fileName, int jpegDivisor = 1);

}  // namespace vl::picture
