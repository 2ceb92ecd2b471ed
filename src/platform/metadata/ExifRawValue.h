#pragma once
// An EXIF entry's value as stored, for the viewer's raw view: each component of the entry's format
// read in the file's byte order, with none of the library's interpretation (units, names of
// enumerated values, version texts).
//
//   BYTE, SBYTE, SHORT, SSHORT, LONG, SLONG   the numbers, "1, 2, 255"
//   RATIONAL, SRATIONAL                       numerator/denominator, "1/125, -56/10"
//   FLOAT, DOUBLE                             the numbers, "1.5"
//   ASCII                                     the text in double quotes up to its closing NUL, with
//                                             '"' and '\' escaped and other bytes outside printable
//                                             ASCII as \xNN
//   UNDEFINED and unknown formats             the bytes in hexadecimal, "41 53 00"
//
// At most kMaxRawComponents components are shown, then " ... (N in all)".

#include <cstddef>
#include <string>
#include <string_view>

namespace vl::metadata {

inline constexpr std::size_t kMaxRawComponents = 256;

// `format` is the entry's TIFF type code (1 BYTE ... 12 DOUBLE); `components` the count it
// declares, of which only those that `bytes` holds are read.
std::string RawExifValue(int format, std::string_view bytes, unsigned long components, bool bigEndian);

}  // namespace vl::metadata
