/*
 * Reads the metadata of TIFF bytes through FreeImage, loading the file from memory without its
 * pixels, and flattens each FreeImage metadata model into MetadataLine entries. The four
 * EXIF-related models are concatenated in a fixed order (main, EXIF, GPS, interoperability) into
 * the EXIF tags. Maker notes and IPTC each get a list of their own.
 */
#include "platform/metadata/TiffMetadata.h"

#include <FreeImage.h>

#include <memory>

#include <QString>

#include "platform/picture/FreeImageSetup.h"
#include "pool/kestroStrings.h"

namespace vl::metadata {

namespace {

std::string Readable(const char* text) {
  if (text == nullptr) return {};
  return FromDisplayQString(ToDisplayQString(text));
}

// FreeImage lists the raw IPTC block among the TIFF tags, and the record version among the IPTC
// datasets; both are bookkeeping, shown nowhere else either.
bool IsBookkeeping(FREE_IMAGE_MDMODEL model, const std::string& key) {
  return (model == FIMD_EXIF_MAIN && key == "IPTC/NAA") ||
         (model == FIMD_IPTC && key == "ApplicationRecordVersion");
}

std::vector<MetadataLine> LinesOf(FIBITMAP* dib, FREE_IMAGE_MDMODEL model) {
  std::vector<MetadataLine> lines;
  FITAG* tag = nullptr;
  FIMETADATA* search = FreeImage_FindFirstMetadata(model, dib, &tag);
  // When the model has no tags there is no search handle, so nothing needs closing.
  if (search == nullptr) return lines;
  do {
    MetadataLine line;
    line.Key = Readable(FreeImage_GetTagKey(tag));
    // Inside a do-while, continue jumps to the loop condition, so a skipped tag still advances the
    // search.
    if (IsBookkeeping(model, line.Key)) continue;
    line.Description = Readable(FreeImage_GetTagDescription(tag));
    // A tag without a title shows its key instead.
    if (line.Description.empty()) line.Description = line.Key;
    line.Value = Readable(FreeImage_TagToString(model, tag));
    lines.push_back(std::move(line));
  } while (FreeImage_FindNextMetadata(search, &tag));
  FreeImage_FindCloseMetadata(search);
  return lines;
}

struct MemoryRelease {
  void operator()(FIMEMORY* m) const { FreeImage_CloseMemory(m); }
};
struct BitmapRelease {
  void operator()(FIBITMAP* b) const { FreeImage_Unload(b); }
};

}  // namespace

bool LooksLikeTiff(const std::string& bytes) {
  // "II" marks little-endian and "MM" big-endian byte order; each is followed by the number 42 in
  // that order.
  return bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4));
}

TiffMetadata ReadTiffMetadata(const std::string& bytes) {
  TiffMetadata result;
  if (!LooksLikeTiff(bytes)) {
    result.Exif.ErrorText = "The file is no TIFF file.";
    return result;
  }
  vl::picture::InitialiseFreeImage();
  // The const_cast is there because FreeImage takes a non-const pointer. The size is narrowed to
  // DWORD.
  std::unique_ptr<FIMEMORY, MemoryRelease> memory(FreeImage_OpenMemory(
      reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<DWORD>(bytes.size())));
  std::unique_ptr<FIBITMAP, BitmapRelease> dib(
      memory ? FreeImage_LoadFromMemory(FIF_TIFF, memory.get(), FIF_LOAD_NOPIXELS) : nullptr);
  if (!dib) {
    result.Exif.ErrorText = "The TIFF file's metadata could not be read.";
    return result;
  }
  for (const FREE_IMAGE_MDMODEL model : {FIMD_EXIF_MAIN, FIMD_EXIF_EXIF, FIMD_EXIF_GPS, FIMD_EXIF_INTEROP}) {
    auto lines = LinesOf(dib.get(), model);
    result.Exif.Tags.insert(result.Exif.Tags.end(), lines.begin(), lines.end());
  }
  // HasExif reflects whether any of the four models produced a line.
  result.Exif.HasExif = !result.Exif.Tags.empty();
  result.Exif.MakerNotes = LinesOf(dib.get(), FIMD_EXIF_MAKERNOTE);
  result.Exif.HasMakerNotes = !result.Exif.MakerNotes.empty();
  result.Iptc = LinesOf(dib.get(), FIMD_IPTC);
  return result;
}

}  // namespace vl::metadata
