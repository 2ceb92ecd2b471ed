#pragma once
// Pictures decoded and encoded by FreeImage, entirely in memory: bytes in, a working bitmap out, and
// a working bitmap in, the bytes of the file out. No temporary files.

#include <string>
#include <vector>

#include "platform/Bitmap32.h"

namespace vl::picture {

// How the decoder chooses the format of the bytes.
enum class TypeChoice {
  ContentThenName,  // the content's signature; the name's extension when the content has none
  NameOnly,         // the format of the extension, whatever the content says
};

// Decodes `bytes`. `typeName` is a file name or a bare extension ("pcx") that names the format;
// `name` is the file name that error messages show. A picture keeps its alpha only when the file
// carries transparency; everything else is opaque. Failures raise Exception: Format("Could not load
// image \"%s\". %s", name, reason) for bytes FreeImage cannot decode, the reason saying whether the
// file is empty, no picture, a kind of picture not read or a damaged one, and a message naming the
// size for pictures beyond the pixel cap (checked from the header before the pixels are decoded).
Bitmap32 DecodeWithFreeImage(const std::string& bytes, const std::string& typeName, TypeChoice choice,
                             const std::string& name);

// Encodes `bitmap` (alpha dropped, 24 bits per pixel, or fewer where the format asks for it) in the
// format of the extension `ext` (without its dot) with FreeImage's save flags. Raises Exception
// Format("Could not save image \"%s\".", name), followed by the reason, when FreeImage cannot write
// the format or fails.
std::string EncodeWithFreeImage(const Bitmap32& bitmap, const std::string& ext, int flags,
                                const std::string& name);

// Whether FreeImage reads and writes the format of an extension (without its dot).
bool FreeImageReads(const std::string& ext);
bool FreeImageWrites(const std::string& ext);

// One line per FreeImage format: its name, extensions and read/write support.
struct FormatSupport {
  std::string format;
  std::string extensions;
  bool reads = false;
  bool writes = false;
};
std::vector<FormatSupport> FreeImageSupportMatrix();

}  // namespace vl::picture
