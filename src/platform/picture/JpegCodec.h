#pragma once
// JPEG work done with libjpeg-turbo itself: the decoding scale for thumbnails and fitted pictures,
// decoding scaled down at the DCT level (1/2, 1/4, 1/8), and the quality a file was written with,
// read back from its quantisation tables.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/Bitmap32.h"
#include "pool/Exceptions.h"

namespace vl::picture {

// Raised for a JPEG file whose picture is damaged beyond what the decoder would only warn about: its
// data ends before the picture does (a download or copy cut short, or a header claiming a picture far
// larger than its data), or it holds more scans than any encoder writes. The decoder would make up
// the rest (grey) or take a pass over the picture for every scan; every decode refuses such a file
// instead, and no other decoder is tried for it.
class EJpegDamaged : public Exception {
  using Exception::Exception;
};

// Raised for a JPEG file of many scans (a progressive one) whose coefficients, which the decoder keeps
// for the whole picture, would exceed MaxJpegCoefficientBytes, or whose picture is beyond the cap: it
// is refused from its header, before any coefficient is read, and no other decoder is tried for it.
class EJpegTooLarge : public Exception {
  using Exception::Exception;
};

// The most the coefficients of a JPEG of many scans may take: what a whole decode at the picture cap
// holds (8 bytes a pixel), so a progressive picture within the cap is decoded whole in any usual layout.
std::int64_t MaxJpegCoefficientBytes();

// The divisor (1, 2, 4 or 8) for a thumbnail of thumbW x thumbH from a JPEG of jpegW x jpegH: 8 when
// the thumbnail is smaller than an eighth of the picture in both directions, else 4 for a quarter,
// else 2 for a half, else 1.
int ThumbnailScaleDivisor(int thumbW, int thumbH, int jpegW, int jpegH);

// The largest divisor (1, 2, 4 or 8) at which the picture still covers the size that fits it into
// boxW x boxH, so the final resample only ever shrinks.
int FitScaleDivisor(int boxW, int boxH, int jpegW, int jpegH);

// Decodes a JPEG from memory at 1/divisor of its size (divisor 1, 2, 4 or 8), opaque RGB also from
// CMYK and YCCK files, turned upright by its EXIF orientation (so 1/divisor of the size it is seen
// at). `fast` picks the faster, less exact DCT and upsampling. What the decoder only warns about
// (stray bytes between segments, corrupt data it decodes anyway) gives the picture; a damaged file
// raises EJpegDamaged naming it, as soon as the decode meets the damage; bytes that are no decodable
// JPEG, and pictures beyond the pixel cap, raise Exception with the decoder's message. Every JPEG the
// program shows is decoded here (or by LoadJpegFitted or DecodeJpegScaledResized, which read the
// same way), so all of them agree on colours, orientation and which files fail.
Bitmap32 DecodeJpegScaled(const std::string& bytes, int divisor, bool fast, const std::string& name);
// The same for the JPEG file `fileName` of a picture beyond the whole decode's cap, read from the file
// as it decodes (see JpegReader's stream constructor): only the scaled picture is held, not the file.
// Opens only a regular file, without blocking (Exception naming the file otherwise).
Bitmap32 DecodeJpegFileScaled(const std::string& fileName, int divisor);

// The quality (1..100) of the libjpeg-style scaling that reproduces the file's luminance
// quantisation table (or its first table); nothing when the bytes are no readable JPEG or the tables
// match no quality closely (a quality that cannot be known stays unknown).
std::optional<int> JpegQualityOf(const std::string& bytes);

// A JPEG decoded as DecodeJpegScaled does, scaled down at the DCT level (by the smallest of 1/2, 1/4
// and 1/8 that keeps it at least as large as the fit) and resampled (area average) to fit into
// boxW x boxH keeping its aspect ratio; a picture that already fits is only decoded.
Bitmap32 LoadJpegFitted(const std::string& bytes, int boxW, int boxH, const std::string& name);

}  // namespace vl::picture
