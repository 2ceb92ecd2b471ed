#pragma once
// Makes one picture file's thumbnail through the image machine's thumbnail mode (JPEG files are
// decoded at a reduced scale) on any thread, and holds the few settings that every icon view shares: the
// cache folder, the clock that decides whether a thumbnail was slow enough to cache, the look, and the
// decoder itself. The main window sets them from the preferences; tests replace the clock and wrap
// the decoder.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "editor/browsers/FrameThumbnailPictures.h"
#include "editor/browsers/IconGeometry.h"
#include "platform/Bitmap32.h"

namespace vl::browsers {

struct MadeThumbnail {
  QImage Picture;
  bool Scaled = true;
  // The picture could not be decoded (never cached). Picture shows the reason; from DecodeThumbnail
  // it is null and Error holds the reason (ThumbnailErrorPicture makes the picture).
  bool Failed = false;
  std::string Error;
};

// Decodes the file in thumbnail mode with an image machine of its own and sizes the picture for a
// view of view size (FitThumbnail). A JPEG is decoded at the DCT scale chosen for a thumbnail of
// jpegBox and turned by its orientation. Nothing raises for an undecodable file: it comes back Failed
// with the reason. Touches no widget, setting or shared machine, so any thread may call it.
MadeThumbnail DecodeThumbnail(const std::string& path, QSize view, QSize jpegBox);
// The size of a file the image machine reads as a PNG (any name but those it reads by their extension:
// GIF, JPEG and the legacy kinds), from its header; empty for any other file. Any thread.
QSize PngPictureSize(const std::string& path);
// A PNG of width wholeWidth shrunk to small as its rows are decoded, whatever its kind, never holding
// the whole picture: it waits for its share of the decode budget, and is made opaque as the machine's
// resize makes every picture. Empty when it cannot be read that way (the whole load judges it). Any
// thread.
std::optional<vl::Bitmap32> DecodePngShrunk(const std::string& path, int wholeWidth, QSize small);
// Every pixel laid over a grey checkerboard by its alpha and made opaque: transparent areas show as
// picture programs show them. Any thread.
void OverCheckerboard(vl::Bitmap32& picture);
// The image machine's error picture for a thumbnail that failed (main thread: it draws text).
QImage ThumbnailErrorPicture(const std::string& reason);
// The thumbnail size of the preferences, which JPEG scales are chosen for (main thread).
QSize HostThumbnailBox();
// DecodeThumbnail for the preferences' size, a failure shown as the error picture (main thread).
MadeThumbnail MakeThumbnail(const std::string& path, QSize view);

struct ThumbnailSettings {
  // The cache folder; empty: the configured one (Config.dat's runtime data and thumbnail folders).
  std::string CacheFolder;
  // Thumbnails that took longer than this are cached.
  std::int64_t CacheAboveMs = 30;
  // Milliseconds on a steady clock.
  std::function<std::int64_t()> ClockMs;
  // The decoder (DecodeThumbnail). The Files browser calls it on its worker threads, so it must be
  // thread-safe, as the clock must.
  std::function<MadeThumbnail(const std::string& path, QSize view, QSize jpegBox)> Make;
  // The decoder of complex slides' pictures (DecodeFramePicture); the strip's workers call it too.
  std::function<TFramePicture(const TFramePictureKey& key)> MakeFramePicture;
  // Worker threads of the Files browser; 0: one per core.
  int Threads = 0;
  // The size of new views (clamped by ClampedThumbnailSize).
  QSize ViewSize{160, 120};
  IconStyle Style = IconStyle::Flat;
  // Frame views render their objects when no object shows another node.
  bool RealGraphicsInFrames = false;
  // When set, a view shows the icon the desktop gives its file until a better thumbnail arrives
  // (the preference "Show ... associated icons"); AssociatedFileIcon is the desktop's answer.
  std::function<QImage(const std::string& path)> AssociatedIcon;

  std::string EffectiveCacheFolder() const;
};

// The icon the desktop's icon theme gives the file's type, at 32 x 32; null when it has none.
QImage AssociatedFileIcon(const std::string& path);

// The settings every icon view reads; defaults until the main window or a test changes them.
ThumbnailSettings& Thumbnails();
// Back to the defaults.
void ResetThumbnailSettings();

}  // namespace vl::browsers
