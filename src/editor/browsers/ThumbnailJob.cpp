#include "editor/browsers/ThumbnailJob.h"

#include <filesystem>
#include <optional>

namespace vl::browsers {

ThumbnailRequest MakeThumbnailRequest(const std::string& path, const FileStamp& stamp, QSize view) {
  const ThumbnailSettings& settings = Thumbnails();
  ThumbnailRequest request;
  request.Path = path;
  // A view that the file finder did not make reads the stamp itself, so its cache name still
  // changes with the file.
  request.Stamp = stamp.Known() ? stamp : ReadFileStamp(path);
  request.View = view;
  request.JpegBox = HostThumbnailBox();
  request.CacheFolder = settings.EffectiveCacheFolder();
  request.CacheAboveMs = settings.CacheAboveMs;
  request.ClockMs = settings.ClockMs;
  request.Make = settings.Make;
  return request;
}

ThumbnailOutcome RunThumbnailJob(const ThumbnailRequest& request) {
  ThumbnailOutcome outcome;
  std::error_code ec;
  if (!std::filesystem::exists(request.Path, ec)) return outcome;
  // Without a cache folder nothing is read from or saved to a cache.
  const bool cached = !request.CacheFolder.empty();
  const TThumbnailCache cache(request.CacheFolder);
  if (std::optional<QImage> kept =
          cached ? cache.Load(request.Path, request.Stamp, request.View) : std::nullopt) {
    outcome.From = ThumbnailOutcome::Source::Cache;
    outcome.Made.Picture = std::move(*kept);
    return outcome;
  }
  outcome.From = ThumbnailOutcome::Source::Made;
  const std::int64_t start = request.ClockMs();
  outcome.Made = request.Make(request.Path, request.View, request.JpegBox);
  const std::int64_t elapsed = request.ClockMs() - start;
  if (cached && outcome.Made.Scaled && !outcome.Made.Failed && elapsed > request.CacheAboveMs) {
    try {
      cache.Save(request.Path, request.Stamp, outcome.Made.Picture);
    } catch (const std::exception& e) {
      outcome.CacheError = e.what();
      if (outcome.CacheError.empty()) outcome.CacheError = "The thumbnail could not be saved";
    }
  }
  return outcome;
}

}  // namespace vl::browsers
