#include "model/gfx/GraphicMachine_Prj.h"

#include <FreeImage.h>

#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <istream>
#include <new>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "model/ModelHost.h"
#include "model/gfx/VLMisc_VL.h"
#include "platform/kestroGfxUtils.h"
#include "platform/picture/BmpReader.h"
#include "platform/picture/BmpWriter.h"
#include "platform/picture/FreeImageCodec.h"
#include "platform/picture/IsolatedDecode.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/JpegHeader.h"
#include "platform/picture/JpegResizing.h"
#include "platform/picture/JpegWriter.h"
#include "platform/picture/LegacyFormats.h"
#include "platform/picture/LoadFailure.h"
#include "platform/picture/PictureLimits.h"
#include "platform/picture/PictureTransforms.h"
#include "platform/picture/PngReader.h"
#include "platform/picture/SaveFailure.h"
#include "platform/text/FittedText.h"
#include "pool/Assert.h"
#include "pool/AtomicFile.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/FileExtension.h"
#include "pool/RegularFile.h"
#include "pool/kestroShellOps.h"
#include "pool/kestroStrings.h"

namespace {

using vl::LowerExtension;
using vl::UpperExtension;

// Files larger than this are refused before they are read (no picture format needs more for a
// picture within the pixel cap).
constexpr std::int64_t kMaxPictureFileBytes = std::int64_t{1} << 30;

std::string NameWithoutFolder(const std::string& fileName) {
  return fileName.substr(fileName.find_last_of("/\\") + 1);
}

// A picture file, opened only when it is a regular file (never waiting on a FIFO put in its place).
vl::RegularFile OpenPictureFile(const std::string& fileName) {
  vl::RegularFile file = vl::RegularFile::Open(fileName);
  if (!file.IsOpen()) throw Exception(file.Refusal(NameWithoutFolder(fileName)));
  return file;
}

std::string ReadPictureBytes(const std::string& fileName) {
  vl::RegularFile file = OpenPictureFile(fileName);
  std::string bytes;
  switch (file.ReadAll(bytes, kMaxPictureFileBytes)) {
    case vl::RegularFile::ReadResult::Ok:
      return bytes;
    case vl::RegularFile::ReadResult::TooLarge:
      throw Exception("The file \"" + fileName + "\" is too large for a picture.");
    case vl::RegularFile::ReadResult::Failed:
      break;
  }
  throw Exception(vl::picture::CouldNotLoadImage(fileName, vl::picture::UnreadableFileReason(file.Error())));
}

// How much of a JPEG's start holds its tables: the camera's segments before them stay within it.
constexpr std::size_t kJpegTablesHead = std::size_t{256} << 10;

// The file's first bytes (fewer when it is shorter), after the checks every picture read makes.
std::string ReadPictureHead(const std::string& fileName, std::size_t count = 32) {
  vl::RegularFile file = OpenPictureFile(fileName);
  std::string head;
  if (file.ReadHead(head, count) != vl::RegularFile::ReadResult::Ok)
    throw Exception(
        vl::picture::CouldNotLoadImage(fileName, vl::picture::UnreadableFileReason(file.Error())));
  return head;
}

// FreeImage and its plugins are old C code that crashes on some damaged files; they decode in the
// decoder process so that such a file gives an error picture instead of ending the program.
vl::Bitmap32 DecodeWithFreeImageIsolated(const std::string& bytes, const std::string& fileName) {
  return vl::picture::DecodeIsolated(
      [](const std::string& data, const std::string& typeName, const std::string& name) {
        return vl::picture::DecodeWithFreeImage(data, typeName, vl::picture::TypeChoice::ContentThenName,
                                                name);
      },
      bytes, fileName, fileName, vl::picture::CouldNotLoadImage(fileName, vl::picture::kDecoderFailed));
}

vl::Bitmap32 DecodeLegacyIsolated(const std::string& bytes, const std::string& ext,
                                  const std::string& fileName) {
  return vl::picture::DecodeIsolated(
      [](const std::string& data, const std::string& typeName, const std::string& name) {
        return vl::picture::DecodeLegacy(data, typeName, name);
      },
      bytes, ext, fileName, vl::picture::CouldNotLoadImage(fileName, vl::picture::kDecoderFailed));
}

// PNG and BMP files, known by their content, decode in-process: our readers check every size against
// the bytes and the picture cap, and a decoder process would cost more than the decoding. What they
// refuse is not handed on: FreeImage takes a file cut short for a whole one and fills the rest, even
// a bitmap of a few bytes that claims 8000 x 8000 pixels. The rest go to FreeImage in the decoder
// process.
vl::Bitmap32 DecodePicture(const std::string& bytes, const std::string& fileName) {
  if (vl::picture::IsPng(bytes)) return vl::picture::DecodePng(bytes, fileName);
  if (bytes.starts_with("BM")) return vl::DecodeBmp(bytes, fileName, vl::BmpAlpha::Keep);
  return DecodeWithFreeImageIsolated(bytes, fileName);
}

// A file named as a JPEG. libjpeg-turbo decodes it in-process (it is hardened against damaged files
// and fast), CMYK and turned photos too, at 1/divisor of its size; what it cannot decode goes on to the
// other decoders, which read it when it is another kind of picture and otherwise tell what it is (no
// picture, empty, a kind not read), so a thumbnail shows what the previewer and a published show do,
// never libjpeg's own words. A damaged JPEG (its data ends early, or it is made of too many scans) and
// one of many scans too large to hold are not handed on: no decoder reads them better.
vl::Bitmap32 DecodeNamedJpeg(const std::string& bytes, int divisor, bool fast, const std::string& fileName) {
  try {
    return vl::picture::DecodeJpegScaled(bytes, divisor, fast, fileName);
  } catch (const vl::picture::EJpegDamaged&) {
    throw;
  } catch (const vl::picture::EJpegTooLarge&) {
    throw;
  } catch (const Exception&) {
  }
  return DecodePicture(bytes, fileName);
}

// The size a picture of w x h takes in Resize(width, height, true): its own when it fits, else the
// largest of its shape that does (at least 1 x 1 unless the picture is empty).
std::pair<int, int> KeptAspectSize(int w, int h, int width, int height) {
  int newW = w, newH = h;
  if (width < w || height < h) {
    FitProportional(newW, newH, std::max(1, width), std::max(1, height), w, h);
    if (w > 0 && h > 0) {
      newW = std::max(1, newW);
      newH = std::max(1, newH);
    }
  }
  return {newW, newH};
}

std::unique_ptr<TInBitmap> Owned(vl::Bitmap32&& bitmap) {
  return std::make_unique<TInBitmap>(std::move(bitmap));
}

vl::Bitmap32 FromImage(const QImage& image) {
  return image.isNull() ? vl::Bitmap32() : vl::Bitmap32::FromQImage(image);
}

// A picture of 256 colours at most: its colour table and one index per pixel, rows top-down.
struct IndexedPicture {
  int width = 0;
  int height = 0;
  std::vector<QRgb> palette;
  std::vector<std::uint8_t> indices;
};

struct FreeImageUnloader {
  void operator()(FIBITMAP* dib) const { FreeImage_Unload(dib); }
};
using FreeImagePtr = std::unique_ptr<FIBITMAP, FreeImageUnloader>;

// A palette of its own for the picture: FreeImage's Wu quantiser, which also assigns the pixels.
IndexedPicture QuantizedIndividually(const vl::Bitmap32& picture, const std::string& name) {
  const auto failed = [&name] {
    return Exception(vl::picture::CouldNotSaveImage(name, "Its colours could not be reduced to 256."));
  };
  FreeImagePtr rgb(FreeImage_Allocate(picture.Width(), picture.Height(), 24));
  if (!rgb)
    throw Exception(vl::picture::CouldNotSaveImage(name, "There is not enough memory for a copy of its " +
                                                             std::to_string(picture.Width()) + " x " +
                                                             std::to_string(picture.Height()) + " pixels."));
  for (int y = 0; y < picture.Height(); ++y) {
    // FreeImage keeps its rows bottom-up.
    BYTE* out = FreeImage_GetScanLine(rgb.get(), picture.Height() - 1 - y);
    const vl::Color32* in = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x, out += 3) {
      out[FI_RGBA_RED] = static_cast<BYTE>(vl::RedOf(in[x]));
      out[FI_RGBA_GREEN] = static_cast<BYTE>(vl::GreenOf(in[x]));
      out[FI_RGBA_BLUE] = static_cast<BYTE>(vl::BlueOf(in[x]));
    }
  }
  const FreeImagePtr indexed(FreeImage_ColorQuantizeEx(rgb.get(), FIQ_WUQUANT, 256, 0, nullptr));
  if (!indexed || FreeImage_GetBPP(indexed.get()) != 8 || FreeImage_GetPalette(indexed.get()) == nullptr)
    throw failed();
  IndexedPicture result;
  result.width = picture.Width();
  result.height = picture.Height();
  const RGBQUAD* entries = FreeImage_GetPalette(indexed.get());
  const unsigned count = std::clamp(FreeImage_GetColorsUsed(indexed.get()), 1u, 256u);
  for (unsigned i = 0; i < count; ++i)
    result.palette.push_back(qRgb(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue));
  result.indices.resize(static_cast<std::size_t>(result.width) * result.height);
  for (int y = 0; y < result.height; ++y) {
    const BYTE* in = FreeImage_GetScanLine(indexed.get(), result.height - 1 - y);
    std::uint8_t* out = result.indices.data() + static_cast<std::size_t>(y) * result.width;
    for (int x = 0; x < result.width; ++x)
      out[x] = static_cast<std::uint8_t>(std::min<unsigned>(in[x], count - 1));
  }
  return result;
}

// Every pixel becomes the nearest entry of the palette (least squared RGB distance, the first entry
// on a tie), so the written picture holds nothing but the palette's colours. FreeImage's quantisers
// cannot do this: given the whole palette as reserved colours, Wu still invents its own colours and
// NeuQuant maps only approximately.
IndexedPicture MappedToPalette(const vl::Bitmap32& picture, const vl::Palette& palette) {
  IndexedPicture result;
  result.width = picture.Width();
  result.height = picture.Height();
  const int count = std::min<int>(static_cast<int>(palette.size()), 256);
  for (int i = 0; i < count; ++i) result.palette.push_back(palette[i] | 0xFF000000u);
  const auto nearest = [&result](vl::Color32 rgb) {
    const int r = vl::RedOf(rgb), g = vl::GreenOf(rgb), b = vl::BlueOf(rgb);
    int best = 0;
    long bestDistance = -1;
    for (std::size_t i = 0; i < result.palette.size(); ++i) {
      const int dr = qRed(result.palette[i]) - r, dg = qGreen(result.palette[i]) - g,
                db = qBlue(result.palette[i]) - b;
      const long distance =
          static_cast<long>(dr) * dr + static_cast<long>(dg) * dg + static_cast<long>(db) * db;
      if (bestDistance < 0 || distance < bestDistance) {
        best = static_cast<int>(i);
        bestDistance = distance;
        if (distance == 0) break;
      }
    }
    return static_cast<std::uint8_t>(best);
  };
  // Photographs repeat their colours; a small direct-mapped cache saves most of the searches.
  constexpr int kCacheBits = 14;
  struct Slot {
    vl::Color32 rgb = 0xFFFFFFFFu;  // keys have no alpha byte, so an empty slot never matches
    std::uint8_t index = 0;
  };
  std::vector<Slot> cache(std::size_t{1} << kCacheBits);
  result.indices.resize(static_cast<std::size_t>(result.width) * result.height);
  for (int y = 0; y < result.height; ++y) {
    const vl::Color32* in = picture.ScanLine(y);
    std::uint8_t* out = result.indices.data() + static_cast<std::size_t>(y) * result.width;
    for (int x = 0; x < result.width; ++x) {
      const vl::Color32 rgb = in[x] & 0x00FFFFFFu;
      Slot& slot = cache[(rgb * 2654435761u) >> (32 - kCacheBits)];
      if (slot.rgb != rgb) {
        slot.rgb = rgb;
        slot.index = nearest(rgb);
      }
      out[x] = slot.index;
    }
  }
  return result;
}

void PutU16(std::string& out, std::size_t at, std::uint32_t v) {
  out[at] = static_cast<char>(v & 0xFF);
  out[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

void PutU32(std::string& out, std::size_t at, std::uint32_t v) {
  PutU16(out, at, v & 0xFFFF);
  PutU16(out, at + 2, v >> 16);
}

// A Windows bitmap of 8 bits per pixel (BITMAPINFOHEADER, BI_RGB, rows bottom-up, padded to 4 bytes)
// with the picture's colour table.
std::string EncodeBmp8(const IndexedPicture& picture) {
  constexpr std::size_t kHeaders = 14 + 40;
  const std::size_t stride = (static_cast<std::size_t>(picture.width) + 3) & ~std::size_t{3};
  const std::size_t pixelsAt = kHeaders + picture.palette.size() * 4;
  const std::size_t size = pixelsAt + stride * static_cast<std::size_t>(picture.height);
  if (size > 0xFFFFFFFFu) throw Exception("The picture is too large for a bitmap file.");
  std::string out(size, '\0');
  out[0] = 'B';
  out[1] = 'M';
  PutU32(out, 2, static_cast<std::uint32_t>(size));
  PutU32(out, 10, static_cast<std::uint32_t>(pixelsAt));
  PutU32(out, 14, 40);
  PutU32(out, 18, static_cast<std::uint32_t>(picture.width));
  PutU32(out, 22, static_cast<std::uint32_t>(picture.height));
  PutU16(out, 26, 1);  // planes
  PutU16(out, 28, 8);  // bits per pixel
  PutU32(out, 34, static_cast<std::uint32_t>(stride * static_cast<std::size_t>(picture.height)));
  PutU32(out, 38, 2835);  // 72 dots per inch
  PutU32(out, 42, 2835);
  PutU32(out, 46, static_cast<std::uint32_t>(picture.palette.size()));
  for (std::size_t i = 0; i < picture.palette.size(); ++i) {
    const QRgb c = picture.palette[i];
    out[kHeaders + i * 4] = static_cast<char>(qBlue(c));
    out[kHeaders + i * 4 + 1] = static_cast<char>(qGreen(c));
    out[kHeaders + i * 4 + 2] = static_cast<char>(qRed(c));
  }
  for (int y = 0; y < picture.height; ++y) {
    const std::uint8_t* row = picture.indices.data() + static_cast<std::size_t>(y) * picture.width;
    std::copy(row, row + picture.width,
              out.begin() + static_cast<std::ptrdiff_t>(pixelsAt + stride * (picture.height - 1 - y)));
  }
  return out;
}

}  // namespace

TGfxMachine::TGfxMachine() = default;
TGfxMachine::~TGfxMachine() = default;

TGfxMachine& GfxMachine() {
  static TGfxMachine machine;
  return machine;
}

// ---------------------------------------------------------------------------------------------- state

void TGfxMachine::ResetImage() {
  JpegQualityKnown = false;
  JpegQuality = -1;
  SetCurrent(std::make_unique<TInBitmap>());
}

void TGfxMachine::SetCurrent(std::unique_ptr<TInBitmap> bitmap) {
  Current = std::move(bitmap);
  SourceFileName.clear();
}

void TGfxMachine::SetCurrentCopy(const vl::Bitmap32& bitmap) {
  ResetImage();
  SetCurrent(std::make_unique<TInBitmap>(bitmap));
}

void TGfxMachine::SetCurrentFromBitmap(const QImage& bitmap) {
  ResetImage();
  SetCurrent(Owned(FromImage(bitmap)));
}

void TGfxMachine::TakeCurrentBitmap(QImage&& bitmap) {
  const QImage taken = std::move(bitmap);
  bitmap = QImage();
  SetCurrent(Owned(FromImage(taken)));
}

std::unique_ptr<TInBitmap> TGfxMachine::ExtractCurrent() {
  SourceFileName.clear();
  return std::move(Current);
}

void TGfxMachine::CopyCurrentTo(QImage& bitmap) const {
  VL_ASSERT(Current != nullptr, "The image machine has no current picture");
  bitmap = Current->ToQImage();
}

QImage TGfxMachine::CurrentAsBitmap() const {
  QImage result;
  CopyCurrentTo(result);
  return result;
}

// -------------------------------------------------------------------------------------------- loading

void TGfxMachine::FailLoad(const std::string& reason) {
  LoadFailed = true;
  LoadError = reason;
  SetCurrent(MakesErrorPictures ? LoadErrorPicture(reason) : nullptr);
}

void TGfxMachine::LoadFromFileFitted(const std::string& fileName, int boxWidth, int boxHeight) {
  const std::string ext = UpperExtension(fileName);
  std::error_code error;
  if (!std::filesystem::is_regular_file(fileName, error)) {
    // Nothing to fit: the whole load says why, without opening what is not a file.
    LoadFromFile(fileName);
    return;
  }
  if ((ext == ".JPG" || ext == ".JPEG") && !ThumbnailMode && boxWidth > 0 && boxHeight > 0) {
    try {
      // Only the header is read to choose the scale; a picture that needs no scaling is read once,
      // by the whole load below.
      int width = 0, height = 0;
      {
        const vl::RegularFile file = OpenPictureFile(fileName);
        vl::RegularFile::InputBuffer buffer(file);
        std::istream header(&buffer);
        vl::picture::OrientedJpegSize(vl::picture::ReadJpegHeader(header), width, height);
      }
      if (width > 0 && height > 0) {
        const int divisor = vl::picture::FitScaleDivisor(boxWidth, boxHeight, width, height);
        if (divisor > 1) {
          // Most photos are resized while they decode; those that must be turned upright or hold
          // inks are decoded whole first. Either way the pixels are those of the decode and Resize.
          const auto sizeFor = [&](int w, int h) { return KeptAspectSize(w, h, boxWidth, boxHeight); };
          // A picture beyond the whole decode's cap is read from the file as it decodes, not held.
          std::optional<vl::Bitmap32> fitted;
          std::string bytes;
          if (std::int64_t{width} * height > vl::picture::MaxPicturePixels())
            fitted =
                vl::picture::DecodeJpegFileResized(fileName, divisor, sizeFor, vl::ResampleFilter::Linear);
          if (!fitted) {
            bytes = ReadPictureBytes(fileName);
            fitted = vl::picture::DecodeJpegScaledResized(bytes, divisor, sizeFor, vl::ResampleFilter::Linear,
                                                          fileName);
          }
          JpegQualityKnown = false;
          JpegQuality = -1;
          LoadFailed = false;
          LoadError.clear();
          if (fitted) {
            vl::MakeOpaque(*fitted);
            SetCurrent(Owned(std::move(*fitted)));
          } else {
            SetCurrent(Owned(vl::picture::DecodeJpegScaled(bytes, divisor, false, fileName)));
            Resize(boxWidth, boxHeight, true);
          }
          return;
        }
      }
    } catch (const std::exception&) {
      // Whatever the scaled decode cannot take, the whole load below reads and judges.
    }
  } else if (ext != ".GIF" && !vl::picture::IsLegacyExtension(ext) && boxWidth > 0 && boxHeight > 0 &&
             LoadPngFitted(fileName, boxWidth, boxHeight)) {
    return;
  }
  LoadFromFile(fileName);
  if (!LoadFailed && Current && boxWidth > 0 && boxHeight > 0) Resize(boxWidth, boxHeight, true);
}

bool TGfxMachine::LoadPngFitted(const std::string& fileName, int boxWidth, int boxHeight) {
  try {
    int width = 0, height = 0;
    if (!vl::picture::PngSize(ReadPictureHead(fileName), width, height)) return false;
    // The size Resize gives the whole picture; one that needs no shrinking is left to the whole load.
    if (boxWidth >= width && boxHeight >= height) return false;
    int newW = width, newH = height;
    FitProportional(newW, newH, boxWidth, boxHeight, width, height);
    std::optional<vl::Bitmap32> picture =
        vl::picture::DecodePngFileResized(fileName, std::max(1, newW), std::max(1, newH));
    if (!picture) return false;
    vl::MakeOpaque(*picture);
    JpegQualityKnown = false;
    JpegQuality = -1;
    LoadFailed = false;
    LoadError.clear();
    SetCurrent(Owned(std::move(*picture)));
    return true;
  } catch (const std::exception&) {
    return false;  // the whole load reads the file again and reports what is wrong with it
  }
}

void TGfxMachine::LoadFromFile(const std::string& fileName) {
  JpegQualityKnown = false;
  ResetImage();
  LoadFailed = false;
  LoadError.clear();
  SourceFileName = fileName;
  const std::string ext = UpperExtension(fileName);

  std::error_code error;
  if (!std::filesystem::exists(fileName, error)) {
    FailLoad("File \"" + NameWithoutFolder(fileName) + "\" does not exist");
    return;
  }
  // A FIFO would block the reader until someone writes to it, a device may never end and a folder
  // holds no picture: none is opened.
  if (!std::filesystem::is_regular_file(fileName, error)) {
    FailLoad("The file \"" + NameWithoutFolder(fileName) + "\" is not a regular file");
    return;
  }

  if (ext == ".GIF") {
    // A GIF is taken like a bitmap, which forgets the file name: GIFs are never passed through.
    try {
      vl::Bitmap32 picture = DecodeWithFreeImageIsolated(ReadPictureBytes(fileName), fileName);
      SetCurrent(Owned(std::move(picture)));
    } catch (const Exception& e) {
      FailLoad(e.Message());
    } catch (const std::exception& e) {
      FailLoad(std::string("Reader failure (4). ") + e.what());
    }
    return;
  }

  if ((ext == ".JPG" || ext == ".JPEG") && ThumbnailMode) {
    try {
      LoadJpegThumbnail(fileName);
    } catch (const std::exception& e) {
      FailLoad(std::string("Reader failure (1). ") + e.what());
    }
    return;
  }

  if (vl::picture::IsLegacyExtension(ext)) {
    try {
      std::string bytes = ReadPictureBytes(fileName);
      try {
        Current = Owned(DecodeLegacyIsolated(bytes, ext, fileName));
      } catch (const std::exception& e) {
        FailLoad(std::string("Reader failure. ") + e.what());
      }
    } catch (const std::exception& e) {
      FailLoad(std::string("Reader failure (2). ") + e.what());
    }
    return;
  }

  try {
    if (ext != ".JPG" && ext != ".JPEG" && vl::picture::IsPng(ReadPictureHead(fileName))) {
      // Decoded as the file is read: only the picture is held, not the file's bytes as well.
      Current = Owned(vl::picture::DecodePngFile(fileName, fileName));
      return;
    }
    const std::string bytes = ReadPictureBytes(fileName);
    // No quality is recorded.
    if (ext == ".JPG" || ext == ".JPEG")
      Current = Owned(DecodeNamedJpeg(bytes, 1, false, fileName));
    else
      Current = Owned(DecodePicture(bytes, fileName));
  } catch (const std::exception& e) {
    FailLoad(std::string("Reader failure (3). ") + e.what());
  }
}

void TGfxMachine::LoadJpegThumbnail(const std::string& fileName) {
  // A header that cannot be read must not leave the size of an earlier picture behind.
  JpegWidth = 0;
  JpegHeight = 0;
  // The size the photo is seen at (turned by its orientation, as the decoder turns it): the scale
  // and the recorded size follow what the thumbnail shows.
  int width = 0, height = 0;
  GetJpegSize(fileName, width, height);
  JpegWidth = static_cast<std::uint16_t>(std::clamp(width, 0, 65535));
  JpegHeight = static_cast<std::uint16_t>(std::clamp(height, 0, 65535));
  int thumbW = 160, thumbH = 120;
  if (ThumbnailWidth > 0 && ThumbnailHeight > 0) {
    thumbW = ThumbnailWidth;
    thumbH = ThumbnailHeight;
  } else if (vl::Host()) {
    vl::Host()->GetThumbnailSize(thumbW, thumbH);
  }
  const int divisor = vl::picture::ThumbnailScaleDivisor(thumbW, thumbH, JpegWidth, JpegHeight);
  // A picture beyond the whole decode's cap (a stitched panorama) is shrunk to the thumbnail as its
  // rows are read from the file and decode: even its 1/8 decode is many times the thumbnail, and the
  // file and the decode held whole took more memory than the panorama's thumbnail needs. Its quality
  // is told from the file's head, where its tables are.
  std::optional<vl::Bitmap32> fitted;
  std::string bytes;
  if (std::int64_t{width} * height > vl::picture::MaxPicturePixels()) {
    fitted = vl::picture::DecodeJpegFileResized(
        fileName, divisor, [&](int w, int h) { return KeptAspectSize(w, h, thumbW, thumbH); },
        vl::ResampleFilter::Linear);
    if (fitted) bytes = ReadPictureHead(fileName, kJpegTablesHead);
  }
  if (!fitted) bytes = ReadPictureBytes(fileName);
  vl::Bitmap32 decoded = fitted ? std::move(*fitted) : DecodeNamedJpeg(bytes, divisor, true, fileName);
  if (const std::optional<int> quality = vl::picture::JpegQualityOf(bytes)) {
    JpegQuality = *quality;
    JpegQualityKnown = true;
  }
  // Thumbnails are kept in 256 colours.
  Current = Owned(FromImage(PictureTo8BitBitmap(decoded.View(QImage::Format_RGB32), nullptr)));
}

// --------------------------------------------------------------------------------------------- saving

int TGfxMachine::JpegQualityFlag(int quality) {
  if (quality > 90) return 128;
  if (quality > 70) return 256;
  if (quality > 50) return 512;
  if (quality > 30) return 1024;
  return 2048;
}

int TGfxMachine::JpegLevelQuality(int flag) {
  switch (flag) {
    case 128:
      return 100;
    case 256:
      return 75;
    case 512:
      return 50;
    case 1024:
      return 25;
    default:
      return 10;
  }
}

std::unique_ptr<TInBitmap> TGfxMachine::StampedCopy(bool skipOverlays) const {
  VL_ASSERT(Current != nullptr, "The image machine has no current picture");
  auto copy = std::make_unique<TInBitmap>(*Current);
  if (!skipOverlays)
    TVLMisc::StampLogo(*copy, Logo.get(), LogoMask.get(), LogoTransp, LogoPlace, LogoAlignment, LogoTopMargin,
                       LogoBottomMargin, LogoLeftMargin, LogoRightMargin);
  return copy;
}

void TGfxMachine::SaveToFile(const std::string& fileName, bool skipOverlays, int quality) {
  if (quality == -1) quality = JpegQualityKnown ? JpegQuality : 70;
  const std::string ext = UpperExtension(fileName);
  // Nothing is written; the caller must not go on as if the file were saved.
  if (ext == ".GIF")
    throw Exception("Could not save image \"" + fileName +
                    "\". Vellumark cannot save files in the .GIF format.");
  // Only a stamped picture needs a copy; a large picture is saved from the one it is.
  std::unique_ptr<TInBitmap> stamped;
  if (!skipOverlays) stamped = StampedCopy(false);
  VL_ASSERT(Current != nullptr, "The image machine has no current picture");
  const TInBitmap* copy = stamped ? stamped.get() : Current.get();
  const bool jpeg = ext == ".JPG" || ext == ".JPEG" || ext == ".JPE" || ext == ".JIF";
  if (ext == ".BMP" || jpeg || vl::picture::IsLegacyExtension(ext)) {
    if (copy->Empty())
      throw Exception(vl::picture::CouldNotSaveImage(fileName, vl::picture::kNoPictureToSave));
  }
  // BMP and JPEG go to the file a row at a time: a large picture is never held twice.
  if (ext == ".BMP") {
    vl::ReplaceFileAtomically(fileName,
                              [copy](const vl::ByteSink& sink) { vl::picture::WriteBmp32(*copy, sink); });
  } else if (jpeg) {
    const int level = JpegLevelQuality(JpegQualityFlag(quality));
    vl::ReplaceFileAtomically(fileName, [copy, level, &fileName](const vl::ByteSink& sink) {
      vl::picture::WriteJpeg(*copy, level, fileName, sink);
    });
  } else if (vl::picture::IsLegacyExtension(ext)) {
    vl::ReplaceFileAtomically(fileName, vl::picture::EncodeLegacy(*copy, ext, fileName));
  } else {
    vl::ReplaceFileAtomically(fileName, vl::picture::EncodeWithFreeImage(
                                            *copy, ext.empty() ? std::string() : ext.substr(1), 0, fileName));
  }
}

bool TGfxMachine::ConvertPngToJpeg(const std::string& pngFile, const std::string& jpegFile, int quality,
                                   std::string& loadError) {
  loadError.clear();
  const std::unique_ptr<vl::picture::PngFileRows> rows = vl::picture::PngFileRows::Open(pngFile);
  if (!rows) return false;
  // The encoder refuses a picture larger than a JPEG holds before it asks for a row: such a file is
  // left to the whole load, which reads it first, so that a damaged one is named as the fault and not
  // the encoder.
  if (rows->Width() > vl::picture::kJpegMaxSide || rows->Height() > vl::picture::kJpegMaxSide) return false;
  // A PNG carries no JPEG quality: SaveToFile's default for it.
  const int level = JpegLevelQuality(JpegQualityFlag(quality == -1 ? 70 : quality));
  const std::size_t rowBytes = static_cast<std::size_t>(rows->Width()) * sizeof(vl::Color32);
  struct Damaged {};
  try {
    vl::ReplaceFileAtomically(jpegFile, [&](const vl::ByteSink& sink) {
      vl::picture::WriteJpegRows(
          rows->Width(), rows->Height(), level, jpegFile,
          [&](int, vl::Color32* row) {
            const vl::Color32* decoded = rows->Next();
            if (decoded == nullptr) throw Damaged{};
            std::memcpy(row, decoded, rowBytes);
          },
          sink);
    });
  } catch (const Damaged&) {
    loadError = vl::picture::CouldNotLoadImage(pngFile, rows->Problem());
  }
  return true;
}

bool TGfxMachine::CanSaveFormat(const std::string& fileName) {
  // The same choice of encoder as SaveToFile makes.
  const std::string ext = UpperExtension(fileName);
  if (ext.size() < 2 || ext == ".GIF") return false;
  if (ext == ".BMP" || vl::picture::IsLegacyExtension(ext)) return true;
  return vl::picture::FreeImageWrites(LowerExtension(fileName).substr(1));
}

void TGfxMachine::SaveCurrentAs(int kind, int colorDepth, std::string& fileName, int quality,
                                bool skipOverlays, const std::string& baseName) {
  fileName.clear();
  VL_ASSERT(kind != 1, "There is no output of kind 1");
  const std::unique_ptr<TInBitmap> copy = StampedCopy(skipOverlays);
  if (kind == 0) {
    const std::string name = baseName + ".BMP";
    if (copy->Empty()) throw Exception(vl::picture::CouldNotSaveImage(name, vl::picture::kNoPictureToSave));
    if (colorDepth == 0) {
      const IndexedPicture indexed = OutputPalette != nullptr && !OutputPalette->isEmpty()
                                         ? MappedToPalette(*copy, *OutputPalette)
                                         : QuantizedIndividually(*copy, name);
      vl::ReplaceFileAtomically(name, EncodeBmp8(indexed));
    } else {
      vl::ReplaceFileAtomically(name,
                                [&copy](const vl::ByteSink& sink) { vl::picture::WriteBmp32(*copy, sink); });
    }
    fileName = name;
  } else if (kind == 2) {
    const std::string name = baseName + ".JPG";
    // An output never has a higher quality than its JPEG source.
    const int q = std::min(quality, JpegQualityKnown ? JpegQuality : 100);
    if (copy->Empty()) throw Exception(vl::picture::CouldNotSaveImage(name, vl::picture::kNoPictureToSave));
    const int level = JpegLevelQuality(JpegQualityFlag(q));
    vl::ReplaceFileAtomically(name, [&copy, level, &name](const vl::ByteSink& sink) {
      vl::picture::WriteJpeg(*copy, level, name, sink);
    });
    fileName = name;
  }
}

void TGfxMachine::CopyOriginalFile(const std::string& destination, std::string& result) {
  VL_ASSERT(!SourceFileName.empty(), "The current picture comes from no file");
  const std::string sourceExt = LowerExtension(SourceFileName);
  VL_ASSERT(sourceExt == LowerExtension(destination), "Source and destination must have the same extension");
  VL_ASSERT(sourceExt == ".bmp" || sourceExt == ".jpg" || sourceExt == ".jpeg",
            "Only BMP and JPEG files are passed through");
  CopyFileConfirm(SourceFileName, destination, false);
  SourceFileName.clear();
  result = destination;
}

// ------------------------------------------------------------------------------------ text and logo

std::unique_ptr<TInBitmap> TGfxMachine::TextPicture(const std::string& text) {
  int thumbW = 160, thumbH = 120;
  if (vl::Host()) vl::Host()->GetThumbnailSize(thumbW, thumbH);
  // A tiny thumbnail size must not give a negative or empty picture.
  auto picture = std::make_unique<TInBitmap>(std::max(1, thumbW - 4), std::max(1, thumbH - 54), 0xFFFFFFFFu);
  // Eleven pixels unless the text needs a smaller size to show whole; below seven it is no longer read.
  constexpr int kTextPixels = 11, kSmallestTextPixels = 7;
  const vl::FittedText fitted =
      vl::FitTextToBox(vl::ToDisplayQString(text), QFont("Liberation Sans"),
                       QSize(picture->Width(), picture->Height()), kTextPixels, kSmallestTextPixels);
  QImage view = picture->View(QImage::Format_RGB32);
  QPainter painter(&view);
  painter.setPen(Qt::black);
  vl::DrawFittedText(painter, fitted, 0, 0);
  painter.end();
  return picture;
}

vl::Bitmap32 TGfxMachine::DecodeJpegFileScaled(const std::string& fileName, int divisor) {
  // A picture beyond the whole decode's cap is read from the file as it decodes, not held whole.
  int width = 0, height = 0;
  {
    const vl::RegularFile file = OpenPictureFile(fileName);
    vl::RegularFile::InputBuffer buffer(file);
    std::istream header(&buffer);
    vl::picture::OrientedJpegSize(vl::picture::ReadJpegHeader(header), width, height);
  }
  if (std::int64_t{width} * height > vl::picture::MaxPicturePixels())
    return vl::picture::DecodeJpegFileScaled(fileName, divisor);
  return vl::picture::DecodeJpegScaled(ReadPictureBytes(fileName), divisor, false, fileName);
}

std::unique_ptr<TInBitmap> TGfxMachine::LoadErrorPicture(const std::string& reason) {
  return TextPicture("Load error. (" + reason + ")");
}

// --------------------------------------------------------------------------- whole-picture operations

void TGfxMachine::Resize(int width, int height, bool keepAspect) {
  VL_ASSERT(Current != nullptr, "The image machine has no current picture");
  int newW = std::max(0, width), newH = std::max(0, height);
  if (keepAspect) std::tie(newW, newH) = KeptAspectSize(Current->Width(), Current->Height(), width, height);
  vl::Bitmap32 resized = vl::Resized(*Current, newW, newH, vl::ResampleFilter::Linear);
  vl::MakeOpaque(resized);
  SetCurrent(Owned(std::move(resized)));
}

void TGfxMachine::ExtendCanvas(int width, int height, int color) {
  VL_ASSERT(Current != nullptr, "The image machine has no current picture");
  const int newW = std::max(Current->Width(), width), newH = std::max(Current->Height(), height);
  auto extended = std::make_unique<TInBitmap>(newW, newH, vl::Color32FromTColor(color));
  vl::CopyRect(*extended, CenterOffset(Current->Width(), newW), CenterOffset(Current->Height(), newH),
               *Current, Current->BoundsRect());
  SetCurrent(std::move(extended));
}

void TGfxMachine::CropCurrent(int left, int top, int width, int height) {
  VL_ASSERT(Current != nullptr, "The image machine has no current picture");
  const long long right =
      std::min<long long>(static_cast<long long>(left) + std::max(0, width), Current->Width());
  const long long bottom =
      std::min<long long>(static_cast<long long>(top) + std::max(0, height), Current->Height());
  const int l = std::clamp(left, 0, Current->Width()), t = std::clamp(top, 0, Current->Height());
  const int w = static_cast<int>(std::max<long long>(0, right - l));
  const int h = static_cast<int>(std::max<long long>(0, bottom - t));
  auto cropped = std::make_unique<TInBitmap>(w, h);
  vl::CopyRect(*cropped, 0, 0, *Current, vl::Rect{l, t, l + w, t + h});
  SetCurrent(std::move(cropped));
}

// ------------------------------------------------------------------------ operations on given pictures

void TGfxMachine::BlendDraw(vl::Bitmap32& destination, const vl::Bitmap32& source, int alpha, int x, int y) {
  vl::BlendRect(destination, x, y, source, source.BoundsRect(), std::clamp(alpha, 0, 256), false);
}

void TGfxMachine::BlendBitmap(QImage& destination, const QImage& source, int alpha, int x, int y) {
  vl::Bitmap32 target = FromImage(destination);
  BlendDraw(target, FromImage(source), alpha, x, y);
  destination = target.ToQImage();
}

QImage TGfxMachine::MaskedDraw(const QImage& base, int x, int y, const QImage& source, const QImage& mask) {
  vl::Bitmap32 result = FromImage(base);
  vl::Bitmap32 weighted = FromImage(source);
  if (!weighted.Empty()) {
    const vl::Bitmap32 stretched =
        mask.isNull()
            ? vl::Bitmap32(weighted.Width(), weighted.Height(), 0xFFFFFFFFu)
            : vl::Resized(FromImage(mask), weighted.Width(), weighted.Height(), vl::ResampleFilter::Linear);
    for (int j = 0; j < weighted.Height(); ++j)
      for (int i = 0; i < weighted.Width(); ++i) {
        const vl::Color32 m = stretched.Pixel(i, j);
        const int intensity = (vl::RedOf(m) * 61 + vl::GreenOf(m) * 174 + vl::BlueOf(m) * 21) >> 8;
        weighted.SetPixel(i, j,
                          (weighted.Pixel(i, j) & 0x00FFFFFFu) | (static_cast<vl::Color32>(intensity) << 24));
      }
    vl::BlendRect(result, x, y, weighted, weighted.BoundsRect(), 256, true);
  }
  return result.ToQImage();
}

QImage TGfxMachine::OutlineGraphic(int a, int b, int lineColor, int backgroundColor, const QImage& graphic) {
  const vl::Color32 background = vl::Color32FromTColor(backgroundColor);
  const vl::Color32 line = vl::Color32FromTColor(lineColor);
  const vl::Bitmap32 source = FromImage(graphic);
  vl::Bitmap32 canvas(source.Width(), source.Height(), background);
  vl::BlendRect(canvas, 0, 0, source, source.BoundsRect(), 256, true);
  const int w = canvas.Width(), h = canvas.Height();
  a = std::max(0, a);
  b = std::max(0, b);
  const auto differs = [&](int x, int y) {
    return (canvas.Pixel(x, y) & 0x00FFFFFFu) != (background & 0x00FFFFFFu);
  };
  const auto paint = [&](int x0, int y0, int x1, int y1) {  // inclusive, clipped
    canvas.FillRect(vl::Rect{std::max(0, x0), std::max(0, y0), std::min(w, x1 + 1), std::min(h, y1 + 1)},
                    line);
  };
  for (int y = 0; y < h; ++y)  // left to right: the a pixels left of each shape's start
    for (int x = 0; x < w; ++x)
      if (differs(x, y) && (x == 0 || !differs(x - 1, y))) paint(x - a, y, x - 1, y);
  for (int y = 0; y < h; ++y)  // right to left: the a pixels right of each shape's end
    for (int x = w - 1; x >= 0; --x)
      if (differs(x, y) && (x == w - 1 || !differs(x + 1, y))) paint(x + 1, y, x + a, y);
  for (int x = 0; x < w; ++x)  // top to bottom: the b pixels above
    for (int y = 0; y < h; ++y)
      if (differs(x, y) && (y == 0 || !differs(x, y - 1))) paint(x, y - b, x, y - 1);
  for (int x = 0; x < w; ++x)  // bottom to top: the b pixels below
    for (int y = h - 1; y >= 0; --y)
      if (differs(x, y) && (y == h - 1 || !differs(x, y + 1))) paint(x, y + 1, x, y + b);
  return canvas.ToQImage();
}

std::unique_ptr<TInBitmap> TGfxMachine::TileInBitmap(int width, int height, const vl::Bitmap32& tile,
                                                     bool wholeTiles) {
  VL_ASSERT(!tile.Empty(), "A tile needs at least one pixel");
  if (wholeTiles) {
    width = DivCeil(std::max(0, width), tile.Width()) * tile.Width();
    height = DivCeil(std::max(0, height), tile.Height()) * tile.Height();
  }
  auto result = std::make_unique<TInBitmap>(std::max(0, width), std::max(0, height));
  for (int y = 0; y < result->Height(); y += tile.Height())
    for (int x = 0; x < result->Width(); x += tile.Width())
      vl::CopyRect(*result, x, y, tile, tile.BoundsRect());
  return result;
}

QImage TGfxMachine::TileBitmap(int width, int height, const QImage& tile, bool wholeTiles) {
  return TileInBitmap(width, height, FromImage(tile), wholeTiles)->ToQImage();
}

void TGfxMachine::TileWithOffset(vl::Bitmap32& bitmap, int x, int y, int tileWidth, int tileHeight, int width,
                                 int height) {
  TileGraphic(bitmap, x, y, tileWidth, tileHeight, width, height);
}

void TGfxMachine::FillRectColor(vl::Bitmap32& bitmap, const vl::Rect& rect, int color) {
  ::FillRectColor(bitmap, rect, color);
}

void TGfxMachine::FillColor(vl::Bitmap32& bitmap, int color) {
  ::FillRectColor(bitmap, bitmap.BoundsRect(), color);
}

QImage TGfxMachine::InBitmapToBitmap(const vl::Bitmap32& bitmap) {
  return bitmap.ToQImage();
}

std::unique_ptr<TInBitmap> TGfxMachine::ToInBitmap(const QImage& bitmap) {
  return Owned(FromImage(bitmap));
}

std::unique_ptr<TInBitmap> TGfxMachine::GraphicToInBitmap(const QImage& graphic) {
  return Owned(FromImage(graphic));
}

void TGfxMachine::AssignInBitmap(const vl::Bitmap32& source, vl::Bitmap32& destination) {
  destination.Assign(source);
}

void TGfxMachine::AssignBitmapToInBitmap(const QImage& bitmap, vl::Bitmap32& destination) {
  destination = FromImage(bitmap);
}

QImage TGfxMachine::CopyBitmap(const QImage& bitmap) {
  return bitmap.copy();
}

// ------------------------------------------------------------------------------------------ transforms

std::unique_ptr<TInBitmap> TGfxMachine::Brightness(const vl::Bitmap32& bitmap, int amount) {
  return Owned(vl::picture::AdjustBrightness(bitmap, amount));
}
std::unique_ptr<TInBitmap> TGfxMachine::Contrast(const vl::Bitmap32& bitmap, std::uint8_t amount) {
  return Owned(vl::picture::AdjustContrast(bitmap, amount));
}
std::unique_ptr<TInBitmap> TGfxMachine::Rotate(const vl::Bitmap32& bitmap, int degrees) {
  return Owned(vl::picture::Rotated(bitmap, degrees));
}
std::unique_ptr<TInBitmap> TGfxMachine::FlipHorizontal(const vl::Bitmap32& bitmap) {
  return Owned(vl::picture::FlippedHorizontally(bitmap));
}
std::unique_ptr<TInBitmap> TGfxMachine::FlipVertical(const vl::Bitmap32& bitmap) {
  return Owned(vl::picture::FlippedVertically(bitmap));
}
std::unique_ptr<TInBitmap> TGfxMachine::Gamma(const vl::Bitmap32& bitmap, double gamma) {
  return Owned(vl::picture::AdjustGamma(bitmap, gamma));
}
std::unique_ptr<TInBitmap> TGfxMachine::Grayscale(const vl::Bitmap32& bitmap) {
  return Owned(vl::picture::Greyscale(bitmap));
}
std::unique_ptr<TInBitmap> TGfxMachine::Negative(const vl::Bitmap32& bitmap) {
  return Owned(vl::picture::Negative(bitmap));
}
std::unique_ptr<TInBitmap> TGfxMachine::Smooth(const vl::Bitmap32& bitmap) {
  return Owned(vl::picture::Smoothed(bitmap));
}
std::unique_ptr<TInBitmap> TGfxMachine::Sharpen(const vl::Bitmap32& bitmap) {
  return Owned(vl::picture::Sharpened(bitmap));
}
