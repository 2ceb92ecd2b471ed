#pragma once
// One image view's thumbnail as plain data: the request is read from the view and the settings on the
// main thread, RunThumbnailJob answers it on any thread (the cache, else the decoder, and a slow
// thumbnail saved to the cache), and the view applies the outcome on the main thread again. No widget,
// model object or shared setting is reachable from a request, so workers may run them side by side.

#include <QImage>
#include <QSize>
#include <cstdint>
#include <functional>
#include <string>

#include "editor/browsers/ThumbnailCache.h"
#include "editor/browsers/ThumbnailMaker.h"

namespace vl::browsers {

struct ThumbnailRequest {
  std::string Path;
  FileStamp Stamp;
  QSize View;
  // The size the JPEG scale is chosen for (the preferences' thumbnail size).
  QSize JpegBox;
  // Empty: no cache.
  std::string CacheFolder;
  std::int64_t CacheAboveMs = 30;
  // Copies of the settings' clock and decoder.
  std::function<std::int64_t()> ClockMs;
  std::function<MadeThumbnail(const std::string& path, QSize view, QSize jpegBox)> Make;
};

struct ThumbnailOutcome {
  enum class Source { Missing, Cache, Made };
  Source From = Source::Missing;
  // The picture from the cache or the decoder; a failed decode carries its reason.
  MadeThumbnail Made;
  // Why the made thumbnail could not be saved to the cache; empty when it was or need not be.
  std::string CacheError;
};

// The request of an image file for a view of view size, with the current settings (main thread).
// A stamp that is not known is read from the file.
ThumbnailRequest MakeThumbnailRequest(const std::string& path, const FileStamp& stamp, QSize view);

// A missing file, the cached thumbnail, or a decoded one; a decoded thumbnail that is scaled and took
// longer than the limit is saved to the cache. Any thread; raises nothing for what the files hold.
ThumbnailOutcome RunThumbnailJob(const ThumbnailRequest& request);

}  // namespace vl::browsers
