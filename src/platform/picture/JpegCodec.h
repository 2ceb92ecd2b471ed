#pragma once
// JPEG work done with libjpeg-turbo itself: the decoding scale for thumbnails and fitted pictures,
// decoding scaled down at the DCT level (1/2, 1/4, 1/8), and the quality a file was written with,
// read back from its quantisation tables.

#include <optional>
#include <string>

#include "platform/Bitmap32.h"
#include "pool/Exceptions.h"

namespace vl::picture {

// How a decode takes a file that ends before its picture does (a download or copy cut short): the
// decoder fills the missing rest with grey. A viewer may show that much; whoever must tell a sound
// picture from a damaged one (the image machine, publishing) refuses it.
enum class CutShortJpeg { Show, Refuse };

// Raised for a JPEG file that was cut short when such files are refused. No other decoder is tried
// for it: each would decode the same part and fill the rest.
class EJpegCutShort : public Exception {
  using Exception::Exception;
};

// The divisor (1, 2, 4 or 8) for a thumbnail of thumbW x thumbH from a JPEG of jpegW x jpegH: 8 when
// the thumbnail is smaller than an eighth of the picture in both directions, else 4 for a quarter,
// else 2 for a half, else 1.
int ThumbnailScaleDivisor(int thumbW, int thumbH, int jpegW, int jpegH);

// The largest divisor (1, 2, 4 or 8) at which the picture still covers the size that fits it into
// boxW x boxH, so the final resample only ever shrinks.
int FitScaleDivisor(int boxW, int boxH, int jpegW, int jpegH);

// Decodes a JPEG from memory at 1/divisor of its size (divisor 1, 2, 4 or 8), opaque RGB also from
// CMYK and YCCK files, turned upright by its EXIF orientation (so 1/divisor of the size it is seen
// at). `fast` picks the faster, less exact DCT and upsampling. Corrupt data that still decodes gives
// the picture as far as it goes, except a file cut short when `cutShort` refuses it (EJpegCutShort,
// naming the file); bytes that are no decodable JPEG, and pictures beyond the pixel cap, raise
// Exception with the decoder's message. Every JPEG the program shows is decoded here (or by
// LoadJpegFitted), so all of them agree on colours and orientation.
Bitmap32 DecodeJpegScaled(const std::string& bytes, int divisor, bool fast, const std::string& name,
                          CutShortJpeg cutShort = CutShortJpeg::Show);

// The quality (1..100) of the libjpeg-style scaling that reproduces the file's luminance
// quantisation table (or its first table); nothing when the bytes are no readable JPEG or the tables
// match no quality closely (a quality that cannot be known stays unknown).
std::optional<int> JpegQualityOf(const std::string& bytes);

// A JPEG decoded as DecodeJpegScaled does, scaled down at the DCT level (by the smallest of 1/2, 1/4
// and 1/8 that keeps it at least as large as the fit) and resampled (area average) to fit into
// boxW x boxH keeping its aspect ratio; a picture that already fits is only decoded.
Bitmap32 LoadJpegFitted(const std::string& bytes, int boxW, int boxH, const std::string& name);

}  // namespace vl::picture
