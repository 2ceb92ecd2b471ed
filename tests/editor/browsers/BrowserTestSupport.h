#pragma once
// What the browser tests share: picture files written into a folder, a virtual clock that the
// thumbnail decoder advances, and a decoder wrapper that counts decodes.

#include <QSize>
#include <atomic>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

#include "editor/browsers/ThumbnailMaker.h"

namespace vl::test {

// A w x h BMP / JPEG of one colour.
void WriteBmp(const std::filesystem::path& path, int width, int height, std::uint32_t argb = 0xFF336699u);
void WriteJpeg(const std::filesystem::path& path, int width, int height, std::uint32_t argb = 0xFF336699u);
// Sets a file's modification time to now + offset seconds, or to a given time.
void SetMtime(const std::filesystem::path& path, int offsetSeconds);
void SetMtimeAt(const std::filesystem::path& path, std::time_t time);

// Installs thumbnail settings for a test: the cache folder in the sandbox, a clock that only moves
// when a decode runs (by DecodeMs), and a decode counter. Restores the defaults when it ends. The
// decoder runs on the Files browser's workers: what it touches is atomic, and BeforeDecode (set
// before the work starts) is called on the decoding thread with the file's path.
class ThumbnailRig {
 public:
  ThumbnailRig();
  ~ThumbnailRig();
  ThumbnailRig(const ThumbnailRig&) = delete;
  ThumbnailRig& operator=(const ThumbnailRig&) = delete;

  std::string CacheFolder;
  std::atomic<std::int64_t> Now{1000};
  std::atomic<std::int64_t> DecodeMs{0};
  std::atomic<int> Decodes{0};
  std::function<void(const std::string& path)> BeforeDecode;
};

}  // namespace vl::test
