/*
 * Routes the four legacy extensions to their codecs: decoding always goes through FreeImage under
 * a name it knows (PCX for DCX's first page and for PCC, Targa otherwise), while DCX and PCC are
 * encoded by the PCX codec and the rest by FreeImage as Targa.
 */
#include "platform/picture/LegacyFormats.h"

#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/PcxCodec.h"
#include "pool/Assert.h"

namespace vl::picture {

bool IsLegacyExtension(const std::string& upperExt) {
  return upperExt == ".AFI" || upperExt == ".VST" || upperExt == ".DCX" || upperExt == ".PCC";
}

Bitmap32 DecodeLegacy(const std::string& bytes, const std::string& upperExt, const std::string& name) {
  VL_ASSERT(IsLegacyExtension(upperExt), "Not a legacy picture kind: " + upperExt);
  if (upperExt == ".DCX") return DecodeWithFreeImage(DcxFirstPage(bytes), "pcx", TypeChoice::NameOnly, name);
  if (upperExt == ".PCC") return DecodeWithFreeImage(bytes, "pcx", TypeChoice::NameOnly, name);
  // Past the assertion only .AFI and .VST are left, and both are read as Targa.
  return DecodeWithFreeImage(bytes, "tga", TypeChoice::NameOnly, name);
}

std::string EncodeLegacy(const Bitmap32& bitmap, const std::string& upperExt, const std::string& name) {
  VL_ASSERT(IsLegacyExtension(upperExt), "Not a legacy picture kind: " + upperExt);
  if (upperExt == ".DCX") return EncodeDcx(bitmap);
  if (upperExt == ".PCC") return EncodePcx(bitmap);
  return EncodeWithFreeImage(bitmap, "tga", 0, name);
}

}  // namespace vl::picture
