#include "platform/picture/FreeImageCodec.h"

#include <FreeImage.h>

#include <cctype>
#include <memory>

#include "platform/picture/FreeImageSetup.h"
#include "platform/picture/LoadFailure.h"
#include "platform/picture/PictureLimits.h"
#include "platform/picture/PixelDataCheck.h"
#include "platform/picture/SaveFailure.h"
#include "pool/Exceptions.h"

namespace vl::picture {

namespace {

struct DibDeleter {
  void operator()(FIBITMAP* dib) const {
    if (dib) FreeImage_Unload(dib);
  }
};
using DibPtr = std::unique_ptr<FIBITMAP, DibDeleter>;

struct MemoryDeleter {
  void operator()(FIMEMORY* memory) const {
    if (memory) FreeImage_CloseMemory(memory);
  }
};
using MemoryPtr = std::unique_ptr<FIMEMORY, MemoryDeleter>;

FREE_IMAGE_FORMAT FormatOfName(const std::string& typeName) {
  InitialiseFreeImage();
  FREE_IMAGE_FORMAT fif = FreeImage_GetFIFFromFilename(typeName.c_str());
  if (fif == FIF_UNKNOWN && typeName.find('.') == std::string::npos)
    fif = FreeImage_GetFIFFromFilename(("x." + typeName).c_str());
  return fif;
}

[[noreturn]] void LoadFailed(const std::string& name, const std::string& reason) {
  throw Exception(CouldNotLoadImage(name, reason));
}

std::string FormatName(FREE_IMAGE_FORMAT fif) {
  const char* format = FreeImage_GetFormatFromFIF(fif);
  return format ? format : "unknown";
}

// Any FreeImage picture as a 32-bit standard bitmap.
DibPtr To32Bits(FIBITMAP* dib) {
  const FREE_IMAGE_TYPE type = FreeImage_GetImageType(dib);
  if (type == FIT_BITMAP || type == FIT_RGB16 || type == FIT_RGBA16)
    return DibPtr(FreeImage_ConvertTo32Bits(dib));
  DibPtr standard;
  if (type == FIT_RGBF || type == FIT_RGBAF)
    standard.reset(FreeImage_ToneMapping(dib, FITMO_DRAGO03, 0, 0));
  else
    standard.reset(FreeImage_ConvertToStandardType(dib, TRUE));
  if (!standard) return nullptr;
  return DibPtr(FreeImage_ConvertTo32Bits(standard.get()));
}

}  // namespace

Bitmap32 DecodeWithFreeImage(const std::string& bytes, const std::string& typeName, TypeChoice choice,
                             const std::string& name) {
  InitialiseFreeImage();
  if (bytes.empty()) LoadFailed(name, kEmptyFile);
  // FreeImage takes a non-const pointer but only reads from a memory stream it did not allocate.
  MemoryPtr memory(FreeImage_OpenMemory(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())),
                                        static_cast<DWORD>(bytes.size())));
  if (!memory) LoadFailed(name, "There is not enough memory to read it.");
  FREE_IMAGE_FORMAT fif = FIF_UNKNOWN;
  if (choice == TypeChoice::ContentThenName) fif = FreeImage_GetFileTypeFromMemory(memory.get(), 16);
  // Formats without a signature (PhotoCD, Koala, Dr. Halo, ...) go by the name. The camera-raw test
  // accepts nearly any large file, so it does not outvote a name that names another format.
  const FREE_IMAGE_FORMAT byName = FormatOfName(typeName);
  // A file whose content names no kind, read by its name alone: when that fails, its content was no
  // picture (or none Vellumark knows) rather than a damaged one of the kind its name says.
  const bool knownByContent = fif != FIF_UNKNOWN && !(fif == FIF_RAW && byName != FIF_UNKNOWN);
  if (!knownByContent) fif = byName;
  const auto failed = [&]() {
    if (choice == TypeChoice::NameOnly)
      LoadFailed(
          name, "The file is no readable " + FormatName(fif) + " picture: it is damaged or of another kind.");
    if (!knownByContent) LoadFailed(name, UnknownContentReason(bytes.substr(0, 1024)));
    LoadFailed(name, "The file is damaged: its " + FormatName(fif) + " data cannot be read.");
  };
  if (fif == FIF_UNKNOWN) failed();
  if (!FreeImage_FIFSupportsReading(fif))
    LoadFailed(name, "It is a picture of the kind " + FormatName(fif) + ", which Vellumark cannot read.");
  // FreeImage pads these formats' short pixel data silently (a GIF's at the size its header claims):
  // a file cut short is damaged.
  if (fif == FIF_TARGA) CheckTargaData(bytes, name);
  if (fif == FIF_PCX) CheckPcxData(bytes, name);
  if (fif == FIF_GIF) CheckGifData(bytes, name);

  // FreeImage's default JPEG decoding (fast DCT and upsampling, also inside JNG) damages rows of some
  // pictures with the system's libjpeg; the accurate path decodes them right.
  const int flags = fif == FIF_JPEG || fif == FIF_JNG ? JPEG_ACCURATE : 0;
  DibPtr dib;
  if (FreeImage_FIFSupportsNoPixels(fif)) {
    FreeImage_SeekMemory(memory.get(), 0, SEEK_SET);
    DibPtr header(FreeImage_LoadFromMemory(fif, memory.get(), flags | FIF_LOAD_NOPIXELS));
    if (!header) failed();
    CheckPictureSize(FreeImage_GetWidth(header.get()), FreeImage_GetHeight(header.get()), name);
    if (FreeImage_HasPixels(header.get())) dib = std::move(header);
  }
  if (!dib) {
    FreeImage_SeekMemory(memory.get(), 0, SEEK_SET);
    dib.reset(FreeImage_LoadFromMemory(fif, memory.get(), flags));
  }
  if (!dib || !FreeImage_HasPixels(dib.get())) failed();
  const std::int64_t width = FreeImage_GetWidth(dib.get());
  const std::int64_t height = FreeImage_GetHeight(dib.get());
  CheckPictureSize(width, height, name);

  const bool transparent = FreeImage_IsTransparent(dib.get());
  DibPtr dib32 = To32Bits(dib.get());
  if (!dib32) LoadFailed(name, "There is not enough memory to convert its pixels.");
  dib.reset();

  Bitmap32 result(static_cast<int>(width), static_cast<int>(height));
  for (int y = 0; y < result.Height(); ++y) {
    // FreeImage keeps its rows bottom-up; on little-endian machines a 32-bit pixel is B, G, R, A,
    // which is our 0xAARRGGBB word.
    const auto* source =
        reinterpret_cast<const std::uint8_t*>(FreeImage_GetScanLine(dib32.get(), result.Height() - 1 - y));
    Color32* row = result.ScanLine(y);
    for (int x = 0; x < result.Width(); ++x) {
      const std::uint8_t* p = source + 4 * x;
      row[x] = Color32FromARGB(transparent ? p[FI_RGBA_ALPHA] : 0xFF, p[FI_RGBA_RED], p[FI_RGBA_GREEN],
                               p[FI_RGBA_BLUE]);
    }
  }
  return result;
}

std::string EncodeWithFreeImage(const Bitmap32& bitmap, const std::string& ext, int flags,
                                const std::string& name) {
  InitialiseFreeImage();
  std::string format = "." + ext;
  for (char& c : format) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string notWritten = "The picture library could not write it in the " + format + " format.";
  const auto failed = [&name, &notWritten]() { return Exception(CouldNotSaveImage(name, notWritten)); };
  const FREE_IMAGE_FORMAT fif = FormatOfName(ext);
  if (fif == FIF_UNKNOWN || !FreeImage_FIFSupportsWriting(fif))
    throw Exception(CouldNotSaveImage(name, "Vellumark cannot save files in the " + format + " format."));
  if (bitmap.Empty()) throw Exception(CouldNotSaveImage(name, kNoPictureToSave));

  DibPtr dib(FreeImage_Allocate(bitmap.Width(), bitmap.Height(), 24, FI_RGBA_RED_MASK, FI_RGBA_GREEN_MASK,
                                FI_RGBA_BLUE_MASK));
  if (!dib)
    throw Exception(CouldNotSaveImage(name, "There is not enough memory for a copy of its " +
                                                std::to_string(bitmap.Width()) + " x " +
                                                std::to_string(bitmap.Height()) + " pixels."));
  for (int y = 0; y < bitmap.Height(); ++y) {
    auto* target = reinterpret_cast<std::uint8_t*>(FreeImage_GetScanLine(dib.get(), bitmap.Height() - 1 - y));
    const Color32* row = bitmap.ScanLine(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      target[3 * x + FI_RGBA_RED] = static_cast<std::uint8_t>(RedOf(row[x]));
      target[3 * x + FI_RGBA_GREEN] = static_cast<std::uint8_t>(GreenOf(row[x]));
      target[3 * x + FI_RGBA_BLUE] = static_cast<std::uint8_t>(BlueOf(row[x]));
    }
  }
  // Formats that cannot hold 24 bits get the nearest depth they can: grey levels, else black and white.
  if (!FreeImage_FIFSupportsExportBPP(fif, 24)) {
    if (FreeImage_FIFSupportsExportBPP(fif, 8))
      dib.reset(FreeImage_ConvertTo8Bits(dib.get()));
    else if (FreeImage_FIFSupportsExportBPP(fif, 1))
      dib.reset(FreeImage_Threshold(dib.get(), 128));
    else
      throw failed();
    if (!dib) throw failed();
  }

  MemoryPtr memory(FreeImage_OpenMemory());
  if (!memory || !FreeImage_SaveToMemory(fif, dib.get(), memory.get(), flags)) throw failed();
  BYTE* data = nullptr;
  DWORD size = 0;
  if (!FreeImage_AcquireMemory(memory.get(), &data, &size) || !data) throw failed();
  return std::string(reinterpret_cast<const char*>(data), size);
}

bool FreeImageReads(const std::string& ext) {
  const FREE_IMAGE_FORMAT fif = FormatOfName(ext);
  return fif != FIF_UNKNOWN && FreeImage_FIFSupportsReading(fif);
}

bool FreeImageWrites(const std::string& ext) {
  const FREE_IMAGE_FORMAT fif = FormatOfName(ext);
  return fif != FIF_UNKNOWN && FreeImage_FIFSupportsWriting(fif);
}

std::vector<FormatSupport> FreeImageSupportMatrix() {
  InitialiseFreeImage();
  std::vector<FormatSupport> result;
  for (int i = 0; i < FreeImage_GetFIFCount(); ++i) {
    const auto fif = static_cast<FREE_IMAGE_FORMAT>(i);
    result.push_back({FreeImage_GetFormatFromFIF(fif), FreeImage_GetFIFExtensionList(fif),
                      FreeImage_FIFSupportsReading(fif) != FALSE,
                      FreeImage_FIFSupportsWriting(fif) != FALSE});
  }
  return result;
}

}  // namespace vl::picture
