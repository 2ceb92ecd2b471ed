#include "editor/browsers/ThumbnailMaker.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <chrono>
#include <optional>

#include "editor/base/Config_VL.h"
#include "model/ModelHost.h"
#include "model/gfx/GraphicMachine_Prj.h"
#include "platform/Bitmap32.h"
#include "platform/picture/DecodeBudget.h"
#include "platform/picture/JpegCodec.h"
#include "platform/picture/LegacyFormats.h"
#include "platform/picture/PictureFootprint.h"
#include "platform/picture/PngReader.h"
#include "pool/FileExtension.h"

namespace vl::browsers {

namespace {

ThumbnailSettings DefaultSettings() {
  ThumbnailSettings settings;
  settings.ClockMs = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
  settings.Make = DecodeThumbnail;
  settings.MakeFramePicture = DecodeFramePicture;
  return settings;
}

// A PNG shrunk to small as its rows are decoded, its transparency kept.
std::optional<vl::Bitmap32> ShrunkPng(const std::string& path, int wholeWidth, QSize small) {
  const auto held = vl::picture::TDecodeBudget::Shared().Reserve(
      vl::picture::PngResizedBytes(wholeWidth, small.width(), small.height()));
  return vl::picture::DecodePngFileResized(path, small.width(), small.height());
}

// A PNG larger than the view, shrunk as its rows are decoded: only the thumbnail and a few rows are
// held, never the whole picture. Empty for any other file, a PNG the view shows whole and a PNG the
// fitted decode cannot read (the whole load judges and reports it).
std::optional<MadeThumbnail> FittedPngThumbnail(const std::string& path, QSize view) {
  const QSize picture = PngPictureSize(path);
  if (picture.isEmpty()) return {};
  const ThumbnailFit fit = FitThumbnail(picture, picture, view);
  if (!fit.Scaled) return {};
  std::optional<vl::Bitmap32> fitted = ShrunkPng(path, picture.width(), fit.Size);
  if (!fitted) return {};
  OverCheckerboard(*fitted);
  MadeThumbnail made;
  made.Picture = fitted->ToQImage();
  made.Scaled = true;
  return made;
}

// What the machine's whole load of the file holds: a JPEG decodes at its thumbnail scale.
std::int64_t ThumbnailLoadBytes(const std::string& path, const std::string& ext, QSize jpegBox) {
  int divisor = 1;
  int width = 0, height = 0;
  if ((ext == ".JPG" || ext == ".JPEG") && vl::picture::PictureHeaderSize(path, width, height))
    divisor = vl::picture::ThumbnailScaleDivisor(jpegBox.width(), jpegBox.height(), width, height);
  return vl::picture::WholeDecodeBytes(path, divisor);
}

}  // namespace

QSize PngPictureSize(const std::string& path) {
  const std::string ext = UpperExtension(path);
  if (ext == ".GIF" || ext == ".JPG" || ext == ".JPEG" || vl::picture::IsLegacyExtension(ext)) return {};
  int width = 0, height = 0;
  if (!vl::picture::PngSize(vl::picture::ReadRegularFileHead(path, 24), width, height)) return {};
  return {width, height};
}

std::optional<vl::Bitmap32> DecodePngShrunk(const std::string& path, int wholeWidth, QSize small) {
  std::optional<vl::Bitmap32> fitted = ShrunkPng(path, wholeWidth, small);
  if (fitted) vl::MakeOpaque(*fitted);
  return fitted;
}

void OverCheckerboard(vl::Bitmap32& picture) {
  constexpr int kSquare = 8;
  constexpr int kLight = 0xCC, kDark = 0x99;
  for (int y = 0; y < picture.Height(); ++y) {
    vl::Color32* row = picture.ScanLine(y);
    for (int x = 0; x < picture.Width(); ++x) {
      const vl::Color32 pixel = row[x];
      const int alpha = vl::AlphaOf(pixel);
      if (alpha == 255) continue;
      const int ground = ((x / kSquare + y / kSquare) % 2) ? kDark : kLight;
      const auto over = [&](int channel) { return (channel * alpha + ground * (255 - alpha) + 127) / 255; };
      row[x] =
          vl::Color32FromARGB(255, over(vl::RedOf(pixel)), over(vl::GreenOf(pixel)), over(vl::BlueOf(pixel)));
    }
  }
}

MadeThumbnail DecodeThumbnail(const std::string& path, QSize view, QSize jpegBox) {
  const std::string ext = UpperExtension(path);
  if (std::optional<MadeThumbnail> png = FittedPngThumbnail(path, view)) return std::move(*png);
  // Workers decode side by side: each waits until its picture fits the shared budget.
  const auto held = vl::picture::TDecodeBudget::Shared().Reserve(ThumbnailLoadBytes(path, ext, jpegBox));
  TGfxMachine machine;
  // The error picture needs the program's fonts: the caller makes it from the reason.
  machine.MakesErrorPictures = false;
  machine.ThumbnailMode = true;
  machine.ThumbnailWidth = jpegBox.width();
  machine.ThumbnailHeight = jpegBox.height();
  machine.LoadFromFile(path);
  MadeThumbnail made;
  if (machine.LoadFailed || machine.Current == nullptr || machine.Current->Empty()) {
    made.Failed = true;
    made.Error = machine.LoadFailed ? machine.LoadError : "The picture is empty";
    return made;
  }
  const QSize picture(machine.Current->Width(), machine.Current->Height());
  const bool jpeg = (ext == ".JPG" || ext == ".JPEG") && machine.JpegWidth > 0 && machine.JpegHeight > 0;
  const QSize full = jpeg ? QSize(machine.JpegWidth, machine.JpegHeight) : picture;
  const ThumbnailFit fit = FitThumbnail(picture, full, view);
  made.Scaled = fit.Scaled;
  // The fitted size keeps the aspect already; the machine's own aspect rule would never enlarge,
  // and a picture just over the frame is fitted up to the whole view.
  // A PNG's transparent areas and a GIF's transparent colour show as picture programs show them, not
  // as the black the machine's opaque resize leaves: the picture is shrunk with its transparency, and
  // the checkerboard drawn at the thumbnail's own scale.
  if (!PngPictureSize(path).isEmpty() || ext == ".GIF") {
    vl::Bitmap32 shown = fit.Size != picture ? vl::Resized(*machine.Current, fit.Size.width(),
                                                           fit.Size.height(), vl::ResampleFilter::Linear)
                                             : *machine.Current;
    OverCheckerboard(shown);
    made.Picture = shown.ToQImage();
    return made;
  }
  if (fit.Size != picture) machine.Resize(fit.Size.width(), fit.Size.height(), false);
  made.Picture = machine.CurrentAsBitmap();
  return made;
}

QImage ThumbnailErrorPicture(const std::string& reason) {
  return TGfxMachine::InBitmapToBitmap(*TGfxMachine::LoadErrorPicture(reason));
}

QSize HostThumbnailBox() {
  int width = 160, height = 120;
  if (vl::Host()) vl::Host()->GetThumbnailSize(width, height);
  return {width, height};
}

MadeThumbnail MakeThumbnail(const std::string& path, QSize view) {
  MadeThumbnail made = DecodeThumbnail(path, view, HostThumbnailBox());
  if (made.Failed) made.Picture = ThumbnailErrorPicture(made.Error);
  return made;
}

std::string ThumbnailSettings::EffectiveCacheFolder() const {
  return CacheFolder.empty() ? PrjConfig().ThumbnailFolder() : CacheFolder;
}

ThumbnailSettings& Thumbnails() {
  static ThumbnailSettings settings = DefaultSettings();
  return settings;
}

void ResetThumbnailSettings() {
  Thumbnails() = DefaultSettings();
}

QImage AssociatedFileIcon(const std::string& path) {
  const QIcon icon = QFileIconProvider().icon(QFileInfo(QString::fromStdString(path)));
  if (icon.isNull()) return {};
  return icon.pixmap(32, 32).toImage();
}

}  // namespace vl::browsers
