#pragma once
// Four picture kinds that FreeImage knows only under other names: AFI and VST are Targa files, PCC
// is a PCX file, and DCX is a container of PCX pages (its first page is the picture).

#include <string>

#include "platform/Bitmap32.h"

namespace vl::picture {

// True for ".AFI", ".VST", ".DCX" and ".PCC" (the extension in upper case, with its dot).
bool IsLegacyExtension(const std::string& upperExt);

// Decodes the bytes of a legacy-kind file; raises Exception with the reason (name in the message).
Bitmap32 DecodeLegacy(const std::string& bytes, const std::string& upperExt, const std::string& name);

// The file bytes of the bitmap in a legacy kind; raises Exception when the encoder fails.
std::string EncodeLegacy(const Bitmap32& bitmap, const std::string& upperExt, const std::string& name);

}  // namespace vl::picture
