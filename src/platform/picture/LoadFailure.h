#pragma once
// The words of a picture that could not be loaded: the system's "Could not load image" naming the file,
// followed by what is wrong with the file, so the user learns whether it is cut short, damaged, no
// picture at all or a kind of picture Vellumark does not read.

#include <string>

namespace vl::picture {

// "Could not load image \"<name>\". <reason>"
std::string CouldNotLoadImage(const std::string& name, const std::string& reason);

// Why a file of no bytes is no picture.
inline constexpr const char* kEmptyFile = "The file is empty.";
// Why a file whose content no reader knows is no picture.
inline constexpr const char* kNotAPicture =
    "The file is not a picture: its content is of no kind Vellumark reads.";
// Why a picture ends early.
inline constexpr const char* kCutShort = "The file is cut short: it ends before the picture does.";
// Why a picture that its reader refused, though nothing wrong was found in the file, is not shown.
inline constexpr const char* kUndecodable = "Its pixels could not be decoded.";
// Why a picture whose decoder gave up (died, hung, handed back nothing) is not shown.
inline constexpr const char* kDecoderFailed = "The file is damaged: its decoder failed on it.";

// The reason for a file whose content no reader knows, from its first bytes (a kilobyte is plenty):
// the kind of picture it holds, by its signature, when that is one Vellumark cannot read (HEIF, AVIF,
// JPEG XL, SVG); kEmptyFile for no bytes; else kNotAPicture.
std::string UnknownContentReason(const std::string& head);

// What the PNG readers raise through libpng when the file ends before the picture does.
inline constexpr const char* kPngCutShort = "cut short";
// The reason for a picture that libpng refused, from libpng's own words ("IDAT: CRC error", or
// kPngCutShort).
std::string PngFailureReason(const std::string& libpngMessage);

// The reason for a file that could not be read from the disk, from the system's error number.
std::string UnreadableFileReason(int error);

}  // namespace vl::picture
