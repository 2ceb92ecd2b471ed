#include "editor/browsers/ThumbnailMaker.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <chrono>

#include "editor/base/Config_VL.h"
#include "model/ModelHost.h"
#include "model/gfx/GraphicMachine_Prj.h"

namespace vl::browsers {

namespace {

std::string UpperExtension(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  for (char& c : ext)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return ext;
}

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

}  // namespace

MadeThumbnail DecodeThumbnail(const std::string& path, QSize view, QSize jpegBox) {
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
  const std::string ext = UpperExtension(path);
  const QSize picture(machine.Current->Width(), machine.Current->Height());
  const bool jpeg = (ext == ".JPG" || ext == ".JPEG") && machine.JpegWidth > 0 && machine.JpegHeight > 0;
  const QSize full = jpeg ? QSize(machine.JpegWidth, machine.JpegHeight) : picture;
  const ThumbnailFit fit = FitThumbnail(picture, full, view);
  made.Scaled = fit.Scaled;
  // The fitted size keeps the aspect already; the machine's own aspect rule would never enlarge,
  // and a picture just over the frame is fitted up to the whole view.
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
