/*
 * Applies a publishing run's picture settings through one TGfxMachine, whose current picture is
 * the state all methods share: each output method loads or sets it, processes it, copies it out
 * and hands it to SaveProcessedBitmap, which resets the machine and replaces it again. Processing
 * keeps one order: crop to the aspect, scale by percent, fit to the maximum or minimum size,
 * extend the canvas with the border colour. The palette and logo are installed on the machine from
 * storage owned here (palette_) or moved into the machine, and CopyRun deep-copies them into a
 * second machine. The Plan methods make the model changes of the output methods and return a
 * TPictureJob instead of writing pixels.
 */
#include "publish/PictureProcessing_Prj.h"

#include <FreeImage.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "model/FramePlacement.h"
#include "model/ImageNodes_Prj.h"
#include "model/MediaObject_VL.h"
#include "model/MediaPaths.h"
#include "model/VLObjectList_Prj.h"
#include "pool/Assert.h"
#include "pool/DialogService.h"
#include "pool/Exceptions.h"
#include "pool/FileExtension.h"
#include "pool/kestroStrings.h"
#include "publish/RunSources_Prj.h"
#include "publish/UnreadPictures_Prj.h"

namespace {

using vl::LowerExtension;

// One cell of the palette strip per source picture, each resampled to 160 x 100.
constexpr int kCellWidth = 160;
constexpr int kCellHeight = 100;
// Enough pictures for a palette, while the strip stays a bounded allocation (64 MiB).
constexpr std::size_t kMaxPaletteCells = 1024;

bool IsBmpOrJpeg(const std::string& lowerExt) {
  return lowerExt == ".bmp" || lowerExt == ".jpg" || lowerExt == ".jpeg";
}

// Clamped to 1 .. 2^30, so a side never reaches 0 and never overflows int.
int AtLeastOne(long long v) {
  return static_cast<int>(std::clamp<long long>(v, 1, 1LL << 30));
}

int RoundedSide(double v) {
  // The negated test also catches NaN, which gives 2^30 like any too large side.
  if (!(v < static_cast<double>(1 << 30))) return 1 << 30;
  return std::max(1, vl::RoundHalfEven(v));
}

}  // namespace

namespace vl {

// Cuts the side that is too long, keeping the other whole. 4000 x 3000 at 16:9 has c = 1.33 < a =
// 1.78, so newH = 3000 * 1.33 / 1.78 = 2250; sideY 0 centres it (top 375), 1 keeps the bottom, 2
// the top. A too wide picture keeps the left for sideX 1, the right for 2, else the centre.
Rect AspectCropRect(int w, int h, int aspectW, int aspectH, int sideX, int sideY) {
  const Rect whole{0, 0, std::max(0, w), std::max(0, h)};
  if (w <= 0 || h <= 0 || aspectW <= 0 || aspectH <= 0) return whole;
  const double c = static_cast<double>(w) / h;
  const double a = static_cast<double>(aspectW) / aspectH;
  // Compared exactly; any difference in the ratios, however small, leads to a crop, which the
  // clamp keeps at 1 .. the side.
  if (c == a) return whole;
  if (c > a) {
    const int newW = std::clamp(RoundHalfEven(w * a / c), 1, w);
    const int left = sideX == 1 ? 0 : sideX == 2 ? w - newW : w / 2 - newW / 2;
    return Rect::FromSize(left, 0, newW, h);
  }
  const int newH = std::clamp(RoundHalfEven(h * c / a), 1, h);
  const int top = sideY == 1 ? h - newH : sideY == 2 ? 0 : h / 2 - newH / 2;
  return Rect::FromSize(0, top, w, newH);
}

Point ScaledSize(int w, int h, int percent) {
  // A negative percent counts as 0, and AtLeastOne then gives 1 x 1. Integer division truncates:
  // 640 x 480 at 50% gives 320 x 240, a 3-pixel side gives 1.
  const long long p = std::max(0, percent);
  return {AtLeastOne(p * w / 100), AtLeastOne(p * h / 100)};
}

// The maximum wins: the minimum applies only when the maximum does not and both sides are below
// it. 800 x 600 with maximum 640 x 640 gives factor 0.8, so 640 x 480; 100 x 50 with minimum 200 x
// 200 gives factor min(4, 2) = 2, so 200 x 100.
Point FittedSize(int w, int h, const TOutputPictureSettings& s) {
  if (w <= 0 || h <= 0) return {w, h};
  double factor = 0;
  // A limit of 0 or less is no limit a picture could be fitted into.
  if (s.UseMaxSize && s.MaxWidth > 0 && s.MaxHeight > 0 && (w > s.MaxWidth || h > s.MaxHeight))
    factor = std::min(static_cast<double>(s.MaxHeight) / h, static_cast<double>(s.MaxWidth) / w);
  else if (s.UseMinSize && w < s.MinWidth && h < s.MinHeight)
    factor = std::min(static_cast<double>(s.MinHeight) / h, static_cast<double>(s.MinWidth) / w);
  // A factor of 0 means neither limit applied, so the size is returned unchanged.
  if (factor == 0) return {w, h};
  return {RoundedSide(w * factor), RoundedSide(h * factor)};
}

Palette QuantizedPalette(const Bitmap32& picture) {
  if (picture.Empty()) return {};
  // The copy holds red, green and blue only; alpha takes no part in the palette.
  FIBITMAP* rgb = FreeImage_Allocate(picture.Width(), picture.Height(), 24);
  if (rgb == nullptr) throw Exception("Not enough memory to build a palette.");
  for (int y = 0; y < picture.Height(); ++y) {
    // FreeImage keeps its rows bottom-up.
    BYTE* out = FreeImage_GetScanLine(rgb, picture.Height() - 1 - y);
    const Color32* in = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x, out += 3) {
      out[FI_RGBA_RED] = static_cast<BYTE>(RedOf(in[x]));
      out[FI_RGBA_GREEN] = static_cast<BYTE>(GreenOf(in[x]));
      out[FI_RGBA_BLUE] = static_cast<BYTE>(BlueOf(in[x]));
    }
  }
  // Wu quantisation to at most 256 colours with no reserved palette; the 24-bit copy is freed
  // whether or not it succeeds.
  FIBITMAP* indexed = FreeImage_ColorQuantizeEx(rgb, FIQ_WUQUANT, 256, 0, nullptr);
  FreeImage_Unload(rgb);
  if (indexed == nullptr) throw Exception("Could not build a palette.");
  Palette palette;
  const RGBQUAD* entries = FreeImage_GetPalette(indexed);
  const unsigned count = std::min(256u, FreeImage_GetColorsUsed(indexed));
  // A quantised picture without palette entries gives an empty palette.
  for (unsigned i = 0; entries != nullptr && i < count; ++i)
    palette.append(qRgb(entries[i].rgbRed, entries[i].rgbGreen, entries[i].rgbBlue));
  FreeImage_Unload(indexed);
  return palette;
}

}  // namespace vl

TOutputPictures::TOutputPictures(TGfxMachine& machine) : machine_(machine) {}

TOutputPictures::~TOutputPictures() {
  ClearPalette();
  ClearLogo();
}

// Pictures of nodes that are no image nodes are processed without a crop; image nodes use the crop
// sides chosen on them.
void TOutputPictures::ProcessPicture(const TVLNodeData* node) {
  const auto* image = dynamic_cast<const TImageNodeData*>(node);
  if (image == nullptr) {
    // In preview, nothing is processed.
    if (Purpose == PurposePreview) return;
    VL_ASSERT(machine_.Current != nullptr, "The image machine has no current picture");
    ProcessUncropped();
    return;
  }
  ProcessPictureSides(image->GetAspectSelectedSideX(), image->GetAspectSelectedSideY());
}

void TOutputPictures::ProcessPictureSides(int sideX, int sideY) {
  // Preview leaves the picture unprocessed.
  if (Purpose == PurposePreview) return;
  VL_ASSERT(machine_.Current != nullptr, "The image machine has no current picture");
  CropToAspectSides(sideX, sideY);
  ProcessUncropped();
}

void TOutputPictures::ProcessUncropped() {
  // Scaling comes first, so the size limits below apply to the scaled picture.
  if (Settings.ScalePct != 100) {
    const vl::Point size =
        vl::ScaledSize(machine_.Current->Width(), machine_.Current->Height(), Settings.ScalePct);
    machine_.Resize(size.X, size.Y, false);
  }
  const int w = machine_.Current->Width(), h = machine_.Current->Height();
  const vl::Point fitted = vl::FittedSize(w, h, Settings);
  if (fitted.X != w || fitted.Y != h) machine_.Resize(fitted.X, fitted.Y, false);
  // Only grows the canvas: each side becomes the larger of the minimum and the current side.
  if (Settings.UseBorderColor && Settings.UseMinSize)
    machine_.ExtendCanvas(std::max(Settings.MinWidth, machine_.Current->Width()),
                          std::max(Settings.MinHeight, machine_.Current->Height()), Settings.BorderColor);
}

void TOutputPictures::CropToAspect(const TVLNodeData* node) {
  const auto* image = dynamic_cast<const TImageNodeData*>(node);
  if (image == nullptr) return;
  CropToAspectSides(image->GetAspectSelectedSideX(), image->GetAspectSelectedSideY());
}

void TOutputPictures::CropToAspectSides(int sideX, int sideY) {
  // Without the aspect setting or a current picture nothing is cropped.
  if (!Settings.UseAspect || machine_.Current == nullptr) return;
  const int w = machine_.Current->Width(), h = machine_.Current->Height();
  const vl::Rect keep = vl::AspectCropRect(w, h, Settings.AspectW, Settings.AspectH, sideX, sideY);
  // A crop rectangle equal to the whole picture skips the crop.
  if (keep.Left == 0 && keep.Top == 0 && keep.Right == w && keep.Bottom == h) return;
  machine_.CropCurrent(keep.Left, keep.Top, keep.Right - keep.Left, keep.Bottom - keep.Top);
}

std::string TOutputPictures::SaveProcessedBitmap(vl::Bitmap32 bitmap, const std::string& name,
                                                 int qualityFloor, bool skipLogo, int colourDepth,
                                                 int format) {
  // The target is checked before anything is written, with the extension that the save for formats
  // 0 and 2 gets.
  if (Sources != nullptr && (format == 0 || format == 2))
    Sources->CheckTarget(DestFolder + "/" + name + (format == 0 ? ".BMP" : ".JPG"));
  machine_.ResetImage();
  // The passed picture replaces the machine's current one.
  machine_.SetCurrent(std::make_unique<TInBitmap>(std::move(bitmap)));
  // Only the palette kinds reduce colours; without one (previews) 256 colours mean true colour.
  const bool reduce = colourDepth == 0 && reduction_ >= 0 && reduction_ <= 2;
  std::string written;
  // The quality floor raises the run's JPEG quality only when larger: -1 keeps it, 100 forces 100.
  // Preview never stamps the logo.
  machine_.SaveCurrentAs(format, reduce ? 0 : 2, written, std::max(JpegQuality, qualityFloor),
                         skipLogo || Purpose == PurposePreview, DestFolder + "/" + name);
  // Only formats 0 and 2 are written; anything else must not pass for a written file.
  if (written.empty()) throw Exception("Could not save image \"" + DestFolder + "/" + name + "\".");
  return written;
}

std::string TOutputPictures::SaveProcessedBitmap(vl::Bitmap32 bitmap, const std::string& name,
                                                 bool skipLogo) {
  return SaveProcessedBitmap(std::move(bitmap), name, JpegQuality, skipLogo, ColourDepth, Format);
}

std::string TOutputPictures::OutputPictureFile(const std::string& source, const std::string& name,
                                               bool skipLogo, int colourDepth, int format) {
  // In preview a BMP or JPEG is shown from its own file; nothing is written.
  if (Purpose == PurposePreview && IsBmpOrJpeg(LowerExtension(source))) return source;
  machine_.LoadFromFile(source);
  // A failed load is passed to Unread; the assertion below needs the machine to hold a picture
  // either way.
  if (Unread != nullptr) Unread->AddFailedLoad(machine_, source);
  VL_ASSERT(machine_.Current != nullptr, "The image machine has no current picture");
  // Copied, because the save resets the machine's current picture.
  const TInBitmap loaded(*machine_.Current);
  return SaveProcessedBitmap(loaded, name, JpegQuality, skipLogo, colourDepth, format);
}

std::string TOutputPictures::CopyUnchangedPicture(const std::string& source, const std::string& name) {
  const std::string ext = LowerExtension(source);
  VL_ASSERT(IsBmpOrJpeg(ext), "Only BMP and JPEG files are copied unchanged");
  // The target keeps the source's lower-case extension, unlike the ".BMP" and ".JPG" of the saves.
  const std::string target = DestFolder + "/" + name + ext;
  if (Sources != nullptr) Sources->CheckTarget(target);
  // CopyOriginalFile copies from the machine's SourceFileName, so it is set first.
  machine_.SourceFileName = source;
  std::string copy;
  machine_.CopyOriginalFile(target, copy);
  return copy;
}

bool TOutputPictures::IsReadablePicture(const std::string& file) {
  // A small box: a JPEG is decoded whole but at its smallest DCT scale, which still reads every byte
  // of its picture data.
  machine_.LoadFromFileFitted(file, 64, 64);
  const bool read = !machine_.LoadFailed && machine_.Current != nullptr;
  // Reset so the probe leaves no current picture behind.
  machine_.ResetImage();
  return read;
}

namespace {
// A stored media path as a path to open: relative ones, bare or with folders, lie in the project's
// folder (none for a project that was never saved).
std::string InProjectFolder(const std::string& stored, const std::string& projectFolder) {
  // A project without a folder gives no prefix.
  return vl::ResolveMediaPath(stored, projectFolder.empty() ? std::string() : projectFolder + "/");
}
}  // namespace

void TOutputPictures::OutputImageNode(TImageNodeData& node, const std::string& outputName,
                                      const std::string& projectFolder) {
  const std::string media = InProjectFolder(node.GetMediaFilePath(), projectFolder);
  machine_.LoadFromFile(media);
  if (Unread != nullptr) Unread->AddFailedLoad(machine_, media);
  ProcessPicture(&node);
  VL_ASSERT(machine_.Current != nullptr, "The image machine has no current picture");
  const TInBitmap processed(*machine_.Current);
  const std::string written = SaveProcessedBitmap(processed, outputName, false);
  // The node keeps the written file's name only, without its folder.
  node.SetMediaFilePath(std::filesystem::path(written).filename().string());
}

void TOutputPictures::OutputFlatNode(TVLNodeData& node, const std::string& outputName) {
  const std::unique_ptr<TInBitmap> flat = node.CreateBitmap(false);
  VL_ASSERT(flat != nullptr, "The node gave no picture");
  // A slide whose frame size is not the show's stands where the replayer puts it in the show's frame.
  vl::Point showFrame;
  vl::Color32 ground = 0;
  const auto* image = dynamic_cast<const TImageNodeData*>(&node);
  // ShowFrameOf gives the show's frame size and ground colour when the slide must be placed in it;
  // otherwise the flat picture is used as it is.
  if (image != nullptr && vl::ShowFrameOf(*image, showFrame, ground))
    machine_.SetCurrent(std::make_unique<TInBitmap>(vl::PictureInShowFrame(*flat, showFrame, ground)));
  else
    machine_.SetCurrent(std::make_unique<TInBitmap>(*flat));
  ProcessPicture(&node);
  const TInBitmap processed(*machine_.Current);
  // Unlike OutputImageNode, the node keeps the full path the save returns.
  node.SetMediaFilePath(SaveProcessedBitmap(processed, outputName, false));
}

void TOutputPictures::OutputImageObject(TFrameNodeData& node, int objectIndex, const std::string& name,
                                        bool preventGfxChange, const std::string& projectFolder) {
  auto* image = dynamic_cast<TVLImageObject*>(node.GetObject(objectIndex));
  VL_ASSERT(image != nullptr, "The object is no picture object");
  const std::string file = image->GetNormPict_FileName();
  // In preview a BMP or JPEG is only given its resolved path; nothing is loaded or written.
  if (Purpose == PurposePreview && IsBmpOrJpeg(LowerExtension(file))) {
    image->SetNormPict_FileName(InProjectFolder(file, projectFolder));
    return;
  }
  // An object without a file and without a node reference has nothing to write.
  if (file.empty() && image->GetNodeRefIdx() == -1) return;

  const bool background = image->GetIsBackground();
  const std::string sourceExt = LowerExtension(file);
  // A readable BMP or JPEG background is copied byte for byte when graphic changes are prevented;
  // an unreadable one goes on through the full load and save.
  if (background && preventGfxChange && !file.empty() && IsBmpOrJpeg(sourceExt) &&
      IsReadablePicture(image->ResolvedFileName())) {
    image->SetNormPict_FileName(vl::AbsoluteMediaPath(CopyUnchangedPicture(image->ResolvedFileName(), name)));
    return;
  }

  // Level 1 gives the object its Source, asserted below; the guard returns it to level 0 on every
  // exit, exceptions included.
  image->SetLevel(1, nullptr);
  // The source is released however the save ends.
  struct Release {
    TVLImageObject* object;
    ~Release() { object->SetLevel(0, nullptr); }
  } release{image};
  VL_ASSERT(image->Source != nullptr, "The picture object has no source");
  if (background) {
    // A copy of the source is processed and put back as the object's source, so ScaledBitmap below
    // works from the processed picture.
    machine_.SetCurrentCopy(*image->Source);
    ProcessPicture(&node);
    image->TakeSource(machine_.ExtractCurrent());
  }
  const bool enlarge = image->GetEnlargeToFit();
  // Enlarging is off for the fit, so the written file never holds a picture larger than the
  // source; the setting is restored on both the normal and the exceptional path.
  image->SetEnlargeToFit(false);
  vl::Bitmap32 scaled;
  try {
    scaled = image->ScaledBitmap();
  } catch (...) {
    image->SetEnlargeToFit(enlarge);
    throw;
  }
  image->SetEnlargeToFit(enlarge);

  std::string written;
  if (image->GetTransparent()) {
    written = SaveProcessedBitmap(std::move(scaled), name, -1, !background, 2, 0);
  } else {
    // For a background, Source is the processed picture by now, so the size compared with the
    // frame is the processed one.
    const bool tiledSmall = image->GetTile() && (image->Source->Width() < node.GetFrameWidth() ||
                                                 image->Source->Height() < node.GetFrameHeight());
    written =
        SaveProcessedBitmap(std::move(scaled), name, -1, !background || tiledSmall, ColourDepth, Format);
  }
  VL_ASSERT(written.find_first_of("/\\") != std::string::npos, "324324 - must be quantified");
  // The object now names the written file by its absolute path.
  image->SetNormPict_FileName(vl::AbsoluteMediaPath(written));
}

std::optional<TPictureJob> TOutputPictures::PlanImageObject(TFrameNodeData& node, int objectIndex,
                                                            const std::string& name, bool preventGfxChange,
                                                            int divisor) {
  auto* image = dynamic_cast<TVLImageObject*>(node.GetObject(objectIndex));
  VL_ASSERT(image != nullptr, "The object is no picture object");
  const std::string file = image->GetNormPict_FileName();
  // No job in preview or for an object without a file; std::nullopt makes no job and leaves the
  // object unchanged.
  if (Purpose == PurposePreview || file.empty()) return std::nullopt;
  const bool background = image->GetIsBackground();
  // Unlike OutputImageObject, a BMP or JPEG background is declined here without checking that it
  // can be read.
  if (background && preventGfxChange && IsBmpOrJpeg(LowerExtension(file))) return std::nullopt;
  // A size that follows the picture would be set by the render that a worker's picture skips.
  if (image->EffectiveVertAutoSize() || image->EffectiveHorzAutoSize()) return std::nullopt;
  const bool transparent = image->GetTransparent();
  const int format = transparent ? 0 : Format;
  // A transparent picture is written as format 0; only formats 0 and 2 are made by jobs.
  if (format != 0 && format != 2) return std::nullopt;

  TPictureJob job;
  job.File = image->ResolvedFileName();
  job.Divisor = divisor;
  job.Background = background;
  job.SideX = node.GetAspectSelectedSideX();
  job.SideY = node.GetAspectSelectedSideY();
  job.BoxWidth = image->GetWidth();
  job.BoxHeight = image->GetHeight();
  job.ShrinkToFit = image->GetShrinkToFit();
  job.Transparent = transparent;
  job.Tile = image->GetTile();
  job.FrameWidth = node.GetFrameWidth();
  job.FrameHeight = node.GetFrameHeight();
  job.Name = name;
  // Built as SaveProcessedBitmap names its check path, so the check and the write agree.
  job.Target = DestFolder + "/" + name + (format == 0 ? ".BMP" : ".JPG");
  if (Sources != nullptr) Sources->CheckTarget(job.Target);
  // The values OutputImageObject leaves behind: its fit turns enlarging off and back on.
  const bool enlarge = image->GetEnlargeToFit();
  image->SetEnlargeToFit(false);
  image->SetEnlargeToFit(enlarge);
  // The object names the job's target before the file exists.
  image->SetNormPict_FileName(vl::AbsoluteMediaPath(job.Target));
  return job;
}

std::optional<TPictureJob> TOutputPictures::PlanImageNode(TImageNodeData& node, const std::string& outputName,
                                                          const std::string& projectFolder, int divisor) {
  // Only formats 0 and 2 are made by jobs; std::nullopt makes no job and leaves the node
  // unchanged.
  if (Format != 0 && Format != 2) return std::nullopt;
  TPictureJob job;
  job.File = InProjectFolder(node.GetMediaFilePath(), projectFolder);
  job.Divisor = divisor;
  job.Background = true;
  job.Opaque = false;
  job.SideX = node.GetAspectSelectedSideX();
  job.SideY = node.GetAspectSelectedSideY();
  // No object to fit into: the processed picture is written as it is.
  job.ShrinkToFit = false;
  job.Name = outputName;
  job.Target = DestFolder + "/" + outputName + (Format == 0 ? ".BMP" : ".JPG");
  if (Sources != nullptr) Sources->CheckTarget(job.Target);
  // As OutputImageNode does, the node keeps only the file name.
  node.SetMediaFilePath(std::filesystem::path(job.Target).filename().string());
  return job;
}

bool TOutputPictures::ReplaceTextObject(TFrameNodeData& node, int objectIndex, const std::string& name,
                                        vl::Bitmap32* frame) {
  auto* text = dynamic_cast<TVLTextObject*>(node.GetObject(objectIndex));
  VL_ASSERT(text != nullptr, "The object is no text object");
  // Level 1 renders the text, into `frame` when one is given; plain text is left as a text object
  // and gives false.
  text->SetLevel(1, frame);
  if (text->IsPlainText()) return false;
  VL_ASSERT(text->Source != nullptr, "The text object has no rendered picture");
  const std::string written = text->GetTransparent()
                                  ? SaveProcessedBitmap(*text->Source, name, -1, true, 2, 0)
                                  : SaveProcessedBitmap(*text->Source, name, 100, true, ColourDepth, Format);

  // The picture object takes over the text's place, size, parent, anchors, alignment, auto size,
  // wipe and colour settings, so it lays out and appears as the text did.
  std::unique_ptr<TVLObject> created = node.CreateDetachedObject(TVLObject::TypeImage, text->Parent());
  auto* image = dynamic_cast<TVLImageObject*>(created.get());
  VL_ASSERT(image != nullptr, "The new object is no picture object");
  image->SetNormPict_FileName(written);
  image->SetLeft(text->GetLeft());
  image->SetTop(text->GetTop());
  image->SetWidth(text->GetWidth());
  image->SetHeight(text->GetHeight());
  image->SetParentIdx(text->GetParentIdx());
  image->SetAnchorLeftObjectIdx(text->GetAnchorLeftObjectIdx());
  image->SetAnchorLeftToRightSide(text->GetAnchorLeftToRightSide());
  image->SetAnchorRightObjectIdx(text->GetAnchorRightObjectIdx());
  image->SetAnchorRightToLeftSide(text->GetAnchorRightToLeftSide());
  image->SetAnchorTopObjectIdx(text->GetAnchorTopObjectIdx());
  image->SetAnchorTopToBottomSide(text->GetAnchorTopToBottomSide());
  image->SetAnchorBottomObjectIdx(text->GetAnchorBottomObjectIdx());
  image->SetAnchorBottomToTopSide(text->GetAnchorBottomToTopSide());
  image->SetLinkElementKind(text->GetLinkElementKind());
  image->SetVertAlign(text->GetVertAlign());
  image->SetHorzAlign(text->GetHorzAlign());
  image->SetVertAutoSize(text->GetVertAutoSize());
  image->SetHorzAutoSize(text->GetHorzAutoSize());
  image->SetWipeGroupIdx(text->GetWipeGroupIdx());
  image->SetWipeIdx(text->GetWipeIdx());
  image->SetTransparent(text->GetTransparent());
  image->SetBkgColor(text->GetBkgColor());
  image->SetShrinkToFit(text->GetShrinkToFit());
  image->SetEnlargeToFit(text->GetEnlargeToFit());
  image->SetSolid(text->GetSolid());
  image->SetTransparentColor(text->GetTransparentColor());
  // Replaced at the same index, so the indices of the other objects, and the anchors that name
  // them, stay valid.
  node.Objects().ReplaceAt(objectIndex, std::move(created));
  return true;
}

void TOutputPictures::LoadLogoSettings(const TLogoSettings& logo) {
  ClearLogo();
  // Returns nothing when the custom logo is off or the file is not named; a failed load raises
  // with the loader's reason. Each load replaces the machine's current picture.
  const auto load = [this, &logo](const std::string& file, const char* what) -> std::unique_ptr<TInBitmap> {
    if (!logo.UseCustomLogo || file.empty()) return nullptr;
    machine_.LoadFromFile(file);
    if (machine_.LoadFailed)
      throw Exception(std::string("The ") + what + " \"" + file + "\" could not be loaded. " +
                      machine_.LoadError);
    return machine_.ExtractCurrent();
  };
  std::unique_ptr<TInBitmap> image = load(logo.LogoImageFileName, "logo");
  // Both are loaded before either is installed, so a failing mask leaves the logo cleared by
  // ClearLogo above.
  std::unique_ptr<TInBitmap> mask = load(logo.LogoMaskFileName, "logo mask");
  machine_.Logo = std::move(image);
  machine_.LogoMask = std::move(mask);
  // Clamped to the ranges the machine's small fields hold: transparency 0..100, place and
  // alignment 0..2.
  machine_.LogoTransp = static_cast<std::int16_t>(std::clamp(logo.LogoTransp, 0, 100));
  machine_.LogoPlace = static_cast<std::uint8_t>(std::clamp(logo.LogoPlace, 0, 2));
  machine_.LogoAlignment = static_cast<std::uint8_t>(std::clamp(logo.LogoAlignment, 0, 2));
  machine_.LogoTopMargin = logo.LogoTopMargin;
  machine_.LogoBottomMargin = logo.LogoBottomMargin;
  machine_.LogoLeftMargin = logo.LogoLeftMargin;
  machine_.LogoRightMargin = logo.LogoRightMargin;
}

void TOutputPictures::ChoosePalette(int colourDepth, int colourReduction, const QImage* userPalette,
                                    const std::vector<std::string>& paletteSources,
                                    const std::function<void()>& onPicture) {
  ClearPalette();
  reduction_ = colourReduction;
  // Only colour depth 0 uses a palette; for other depths the machine's palette stays cleared.
  if (colourDepth != 0) return;
  if (colourReduction == 1) {
    // No pictures, no palette: a strip of no width has no colours to choose from.
    if (paletteSources.empty()) return;
    // One 160 x 100 cell per source, at most 1024, on opaque black: three sources give a 480 x 100
    // strip.
    vl::Bitmap32 strip(
        kCellWidth * static_cast<int>(std::min<std::size_t>(paletteSources.size(), kMaxPaletteCells)),
        kCellHeight, 0xFF000000u);
    int cell = 0;
    for (const std::string& file : paletteSources) {
      machine_.LoadFromFile(file);
      if (Unread != nullptr) Unread->AddFailedLoad(machine_, file);
      // A picture that cannot be read leaves its cell black, which still takes part in the
      // palette.
      if (machine_.Current != nullptr && !machine_.Current->Empty())
        vl::Resample(strip, vl::Rect::FromSize(cell * kCellWidth, 0, kCellWidth, kCellHeight),
                     *machine_.Current, machine_.Current->BoundsRect(), vl::ResampleFilter::Linear);
      // Called once per source taken, read or not.
      if (onPicture) onPicture();
      // Stops when the cells are full, so sources beyond 1024 are not loaded.
      if (++cell * kCellWidth >= strip.Width()) break;
    }
    palette_ = std::make_unique<vl::Palette>(vl::QuantizedPalette(strip));
  } else if (colourReduction == 2) {
    // Reduction 2 needs the user's 256-colour picture; without a colour table the user is told and
    // the run ends with EAbort.
    if (userPalette == nullptr || userPalette->colorTable().isEmpty()) {
      vl::ShowMessage(
          vl::MsgKind::Error,
          "A bitmappicture with a 256-colour palette must be selected in \"Graphics/Color reduction\"",
          vl::mbOK);
      throw EAbort();
    }
    palette_ = std::make_unique<vl::Palette>(userPalette->colorTable());
  }
  // The machine points at palette_, or at nothing when no palette was made; ClearPalette takes the
  // pointer back.
  machine_.OutputPalette = palette_.get();
}

void TOutputPictures::ClearLogo() {
  machine_.Logo.reset();
  machine_.LogoMask.reset();
  machine_.LogoTransp = 0;
  machine_.LogoPlace = 0;
  machine_.LogoAlignment = 0;
  machine_.LogoTopMargin = 0;
  machine_.LogoBottomMargin = 0;
  machine_.LogoLeftMargin = 0;
  machine_.LogoRightMargin = 0;
}

// Copies the run's settings into this object and its machine, so a worker's machine saves exactly
// as the run's does.
void TOutputPictures::CopyRun(const TOutputPictures& run) {
  Settings = run.Settings;
  Purpose = run.Purpose;
  DestFolder = run.DestFolder;
  Format = run.Format;
  ColourDepth = run.ColourDepth;
  JpegQuality = run.JpegQuality;
  reduction_ = run.reduction_;
  ClearPalette();
  // Deep copies: implicitly shared pixels or colour tables would tie this machine to the run's.
  if (run.machine_.OutputPalette != nullptr)
    palette_ =
        std::make_unique<vl::Palette>(run.machine_.OutputPalette->begin(), run.machine_.OutputPalette->end());
  // Set even when the run has no palette, so this machine never keeps a palette of an earlier run.
  machine_.OutputPalette = palette_.get();
  const auto copy = [](const std::unique_ptr<TInBitmap>& b) {
    // A logo bitmap is copied pixel by pixel; a missing one stays missing.
    return b ? std::make_unique<TInBitmap>(static_cast<const vl::Bitmap32&>(*b)) : nullptr;
  };
  machine_.Logo = copy(run.machine_.Logo);
  machine_.LogoMask = copy(run.machine_.LogoMask);
  machine_.LogoTransp = run.machine_.LogoTransp;
  machine_.LogoPlace = run.machine_.LogoPlace;
  machine_.LogoAlignment = run.machine_.LogoAlignment;
  machine_.LogoTopMargin = run.machine_.LogoTopMargin;
  machine_.LogoBottomMargin = run.machine_.LogoBottomMargin;
  machine_.LogoLeftMargin = run.machine_.LogoLeftMargin;
  machine_.LogoRightMargin = run.machine_.LogoRightMargin;
}

void TOutputPictures::ClearPalette() {
  // The machine's pointer is cleared only when it points at this object's palette, so a palette
  // set on the machine otherwise is left alone.
  if (machine_.OutputPalette == palette_.get()) machine_.OutputPalette = nullptr;
  palette_.reset();
}
